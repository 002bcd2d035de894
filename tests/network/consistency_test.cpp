// A long-lived network keeps lookup tables and schedule arrays between
// recomputations. After every kind of edit, its results must equal those
// of a fresh copy of the same items computed from scratch.
#include "network_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

using namespace network;
using namespace network_test;

namespace {

std::vector<float> Times(const TVYRNetworkAddNodeWork& net, bool latest)
{
    std::vector<float> times;
    for (int i = 0; i < net.Nodes().Count(); ++i)
        times.push_back(latest ? net.GetNodeLatest(net.Nodes().Items(i)) : net.GetNodeEarliest(net.Nodes().Items(i)));
    return times;
}

std::vector<int> Numbers(const TVYRNetworkAddNodeWork& net)
{
    std::vector<int> numbers;
    for (int i = 0; i < net.Nodes().Count(); ++i)
        numbers.push_back(net.Nodes().Items(i)->Number());
    return numbers;
}

std::vector<QString> WorkOrder(const TVYRNetworkAddNodeWork& net)
{
    std::vector<QString> captions;
    for (int i = 0; i < net.Works().Count(); ++i)
        captions.push_back(net.Works().Items(i)->Caption());
    return captions;
}

std::vector<bool> KeyWorks(const TVYRNetworkAddNodeWork& net)
{
    std::vector<bool> keys;
    for (int i = 0; i < net.Works().Count(); ++i)
        keys.push_back(net.IsKeyWork(*net.Works().Items(i)));
    return keys;
}

// Per work its total float and free time, one after the other.
std::vector<float> Floats(const TVYRNetworkAddNodeWork& net)
{
    std::vector<float> floats;
    for (int i = 0; i < net.Works().Count(); ++i) {
        floats.push_back(net.GetWorkTotalFloat(*net.Works().Items(i)));
        floats.push_back(net.GetWorkFreeTime(*net.Works().Items(i)));
    }
    return floats;
}

// Every work whose nodes exist runs from an earlier to a later node, so no
// latest time is read before it is computed.
bool RunsForward(const TVYRNetworkAddNodeWork& net)
{
    for (int i = 0; i < net.Works().Count(); ++i) {
        const TWorkItem& work = *net.Works().Items(i);
        const TNodeItem* a = net.Nodes().FindByNewID(work.PriorNode());
        const TNodeItem* b = net.Nodes().FindByNewID(work.NextNode());
        if (a && b && a->Index() >= b->Index())
            return false;
    }
    return true;
}

// True when a chain of works between existing nodes leads back to its start.
bool HasCycle(const TVYRNetworkAddNodeWork& net)
{
    const int count = net.Nodes().Count();
    std::vector<std::vector<int>> leaving(static_cast<std::size_t>(count));
    std::vector<int> entering(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < net.Works().Count(); ++i) {
        const TWorkItem& work = *net.Works().Items(i);
        const TNodeItem* a = net.Nodes().FindByNewID(work.PriorNode());
        const TNodeItem* b = net.Nodes().FindByNewID(work.NextNode());
        if (!a || !b)
            continue;
        leaving[static_cast<std::size_t>(a->Index())].push_back(b->Index());
        ++entering[static_cast<std::size_t>(b->Index())];
    }
    std::vector<int> ready;
    for (int k = 0; k < count; ++k)
        if (entering[static_cast<std::size_t>(k)] == 0)
            ready.push_back(k);
    int done = 0;
    while (!ready.empty()) {
        const int k = ready.back();
        ready.pop_back();
        ++done;
        for (const int next : leaving[static_cast<std::size_t>(k)])
            if (--entering[static_cast<std::size_t>(next)] == 0)
                ready.push_back(next);
    }
    return done < count;
}

// Works ascend by the index of their start node (those without one last),
// then by interval less overlap.
bool WorksAscendByStartAndGap(const TVYRNetworkAddNodeWork& net)
{
    const auto key = [&](int w) {
        const TWorkItem& work = *net.Works().Items(w);
        const TNodeItem* start = net.Nodes().FindByNewID(work.PriorNode());
        return std::pair{start ? start->Index() : net.Nodes().Count(), work.Diapause() - work.ParallelTime()};
    };
    for (int w = 1; w < net.Works().Count(); ++w)
        if (key(w) < key(w - 1))
            return false;
    return true;
}

void ExpectLookupsMatchScans(const TVYRNetworkAddNodeWork& net, int step)
{
    for (int i = 0; i < net.Nodes().Count(); ++i) {
        const TNodeItem* node = net.Nodes().Items(i);
        const TNodeItem* first = nullptr;
        for (int k = 0; k < net.Nodes().Count() && !first; ++k)
            if (net.Nodes().Items(k)->NewID() == node->NewID())
                first = net.Nodes().Items(k);
        ASSERT_EQ(net.Nodes().FindByNewID(node->NewID()), first) << "step " << step;
        int n = 0;
        for (int w = 0; w < net.Works().Count(); ++w) {
            if (net.Works().Items(w)->NextNode() == node->NewID()) {
                ASSERT_EQ(net.GetInWork(node, ++n), net.Works().Items(w)) << "step " << step;
            }
        }
        ASSERT_EQ(net.CountInWorks(node), n) << "step " << step;
    }
}

} // namespace

TEST(Consistency, KeptTablesMatchAFreshComputation)
{
    std::mt19937 random(4242);
    const auto pick = [&](int below) { return below <= 0 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random); };
    RecordingNetwork net;
    AddNodes(net, 6);
    for (int i = 1; i < 6; ++i)
        AddWork(net, {i, i + 1, 1.0f});

    for (int step = 0; step < 1500; ++step) {
        TNodes& nodes = net.Nodes();
        TWorks& works = net.Works();
        const int largestID = nodes.Count() + 2;
        const auto anyWork = [&]() -> TWorkItem* { return works.Items(pick(works.Count())); };
        const auto anyNode = [&]() -> TNodeItem* { return nodes.Items(pick(nodes.Count())); };
        switch (pick(14)) {
        case 0:
            if (TWorkItem* w = anyWork())
                w->SetContinueTime(0.5f * float(pick(8)));
            break;
        case 1:
            if (TWorkItem* w = anyWork()) {
                w->SetParallelTime(0.5f * float(pick(3)));
                w->SetDiapause(0.5f * float(pick(3)));
            }
            break;
        case 2:
            if (TWorkItem* w = anyWork())
                w->SetPriorNode(1 + pick(largestID));
            break;
        case 3:
            if (TWorkItem* w = anyWork())
                w->SetNextNode(1 + pick(largestID));
            break;
        case 4:
        case 5: {
            const int a = 1 + pick(largestID);
            AddWork(net, {a, a + 1 + pick(3), 0.5f * float(pick(6))});
            break;
        }
        case 6:
            if (works.Count() > 0)
                works.Delete(pick(works.Count()));
            break;
        case 7:
            if (pick(2))
                net.AddNode(101 + pick(5), 0.5f * float(pick(3)));
            else if (nodes.Count() > 2)
                nodes.Delete(pick(nodes.Count()));
            break;
        case 8:
            nodes.Move(pick(nodes.Count()), pick(nodes.Count()));
            break;
        case 9:
            works.Move(pick(works.Count()), pick(works.Count()));
            break;
        case 10:
            anyNode()->SetNewID(1 + pick(largestID));
            break;
        case 11:
            anyNode()->SetOffset(0.5f * float(pick(3)));
            break;
        case 12: {
            works.BeginUpdate();
            for (int k = 0; k < 70; ++k)
                if (TWorkItem* w = anyWork())
                    w->SetContinueTime(0.5f * float(pick(8)));
            works.EndUpdate();
            break;
        }
        case 13:
            if (TNodeItem* n = anyNode()) {
                n->SetNumber(n->Number() + pick(5) - 1);
                n->SetAutoNumber(pick(2) == 0);
            }
            break;
        }
        net.RecalcNetwork();
        ExpectLookupsMatchScans(net, step);

        RecordingNetwork fresh;
        fresh.SetNodes(net.Nodes());
        fresh.SetWorks(net.Works());
        fresh.RecalcNetwork();
        const bool forward = RunsForward(net);
        net.RecalcNetwork();
        net.RecalcNetwork();
        ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << "step " << step;
        ASSERT_EQ(WorkOrder(net), WorkOrder(fresh)) << "step " << step;
        ASSERT_EQ(Times(net, false), Times(fresh, false)) << "step " << step;
        ASSERT_EQ(Numbers(net), Numbers(fresh)) << "step " << step;
        if (forward && RunsForward(net)) {
            ASSERT_EQ(Times(net, true), Times(fresh, true)) << "step " << step;
            ASSERT_EQ(KeyWorks(net), KeyWorks(fresh)) << "step " << step;
        }
    }
}

// Edits one at a time, each recomputed only by its own change report (no
// explicit recomputation), on a layered network that stays forward most of
// the time: values of works (which keep the kept lists), links, offsets and
// moves of works, overlaps that make nodes fall back in time and links back
// that make cycles. After each edit the result must equal a full computation
// of a fresh copy.
TEST(Consistency, EditsMatchAFullRecomputation)
{
    std::mt19937 random(2);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    RecordingNetwork net;
    const int layers = 6, width = 5, nodeCount = 2 + layers * width;
    AddNodes(net, nodeCount);
    const auto id = [&](int layer, int i) { return 2 + layer * width + i; };
    for (int i = 0; i < width; ++i) {
        AddWork(net, {1, id(0, i), 0.5f * float(1 + pick(6))});
        AddWork(net, {id(layers - 1, i), nodeCount, 0.5f * float(pick(6))});
    }
    for (int layer = 1; layer < layers; ++layer)
        for (int i = 0; i < width * 2; ++i)
            AddWork(net, {id(layer - 1, pick(width)), id(layer, pick(width)), 0.5f * float(pick(6))});

    int cyclic = 0;
    TWorkItem* backLinked = nullptr;
    int linkedTo = 0;
    for (int step = 0; step < 600; ++step) {
        if (backLinked) {
            backLinked->SetNextNode(linkedTo);
            backLinked = nullptr;
        }
        TWorks& works = net.Works();
        TWorkItem& work = *works.Items(pick(works.Count()));
        const int edit = pick(11);
        switch (edit) {
        case 0:
        case 1:
        case 2:
            work.SetContinueTime(0.5f * float(pick(8)));
            break;
        case 3:
            // Overlaps larger than the duration make end nodes fall back
            // in time.
            work.SetParallelTime(0.5f * float(pick(21)));
            break;
        case 4:
            work.SetDiapause(0.5f * float(pick(3)));
            break;
        case 5:
            works.BeginUpdate();
            for (int k = 0; k < 3; ++k)
                works.Items(pick(works.Count()))->SetContinueTime(0.5f * float(pick(8)));
            works.EndUpdate();
            break;
        case 6:
            work.SetNextNode(std::min(nodeCount, work.PriorNode() + 1 + pick(2 * width)));
            break;
        case 7:
            works.Move(pick(works.Count()), pick(works.Count()));
            break;
        case 8:
            // An offset alone reorders nothing until the network is
            // rearranged.
            net.Nodes().Items(pick(net.Nodes().Count()))->SetOffset(0.5f * float(pick(3)));
            net.Rearrange();
            break;
        case 9:
            work.SetPriorNode(std::max(1, work.NextNode() - 1 - pick(2 * width)));
            break;
        case 10:
            // A link back makes a cycle, undone at the next step.
            backLinked = &work;
            linkedTo = work.NextNode();
            work.SetNextNode(std::max(1, work.PriorNode() - pick(2 * width)));
            break;
        }
        // Times and ties on a cycle depend on where a pass enters it; only
        // networks without one have a single settled order.
        if (HasCycle(net)) {
            ++cyclic;
            continue;
        }
        RecordingNetwork fresh;
        fresh.SetNodes(net.Nodes());
        fresh.SetWorks(net.Works());
        fresh.RecalcNetwork();
        ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << "step " << step << ", edit " << edit;
        ASSERT_EQ(WorkOrder(net), WorkOrder(fresh)) << "step " << step << ", edit " << edit;
        ASSERT_EQ(Times(net, false), Times(fresh, false)) << "step " << step << ", edit " << edit;
        ASSERT_EQ(Numbers(net), Numbers(fresh)) << "step " << step << ", edit " << edit;
        if (RunsForward(net)) {
            ASSERT_EQ(Times(net, true), Times(fresh, true)) << "step " << step << ", edit " << edit;
            ASSERT_EQ(KeyWorks(net), KeyWorks(fresh)) << "step " << step << ", edit " << edit;
        }
    }
    // Cycles come and go: most steps are compared.
    EXPECT_GT(cyclic, 0);
    EXPECT_LT(cyclic, 300);
}

namespace {

// Recomputes by whole passes until the nodes stop moving, at most 8, where
// a network whose works all run forward and rise in time from the same
// first node checks with one more sort of the nodes instead of a pass: the
// recomputation as it was before it learnt to skip passes. Every pass of
// the times and the critical works redoes every node.
class PassByPassNetwork : public RecordingNetwork {
public:
    void RecalcTimes() override { RecalcByPasses(); }
    void RecalcNetwork() override { RecalcByPasses(); }

private:
    void RecalcByPasses()
    {
        for (int pass = 0;; ++pass) {
            const std::uint64_t order = Nodes().OrderRevision();
            const TNodeItem* first = Nodes().Items(0);
            ForgetKeptPasses();
            CalcEarliestTimes();
            SortNodes();
            ForgetKeptPasses();
            CalcLatestTimes();
            SortWorks();
            if (pass + 1 >= 8 || order == Nodes().OrderRevision())
                break;
            if (Nodes().Items(0) == first && RisesForward()) {
                const std::uint64_t sorted = Nodes().OrderRevision();
                SortNodes();
                if (sorted == Nodes().OrderRevision())
                    break;
                ForgetKeptPasses();
                CalcLatestTimes();
                SortWorks();
            }
        }
        ForgetKeptPasses();
    }

    // Every work between two different nodes (the first of each NewID)
    // runs from a lower to a higher index and to a time not earlier.
    bool RisesForward() const
    {
        for (int w = 0; w < Works().Count(); ++w) {
            const TWorkItem& work = *Works().Items(w);
            const TNodeItem* a = Nodes().FindByNewID(work.PriorNode());
            const TNodeItem* b = Nodes().FindByNewID(work.NextNode());
            if (a && b && a != b && (GetNodeEarliest(b) < GetNodeEarliest(a) || a->Index() > b->Index()))
                return false;
        }
        return true;
    }
};

} // namespace

// The same random edits on two copies of a network, one recomputed as
// usual, one by whole passes: every order, number, time and critical flag
// agrees, on networks with works that fall back in time (large overlaps),
// cycles, works from a node to itself and NewIDs shared by several nodes.
// Where works run against the node order the latest times depend on the
// ones before, so the copies compare after the same edits.
TEST(Consistency, RecomputationGivesWhatWholePassesGive)
{
    std::mt19937 random(14);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        RecordingNetwork net;
        PassByPassNetwork plain;
        // Every tenth network is large enough for updates that visit only
        // the nodes an edit reaches.
        const int nodeCount = 3 + pick(round % 10 == 3 ? 160 : round % 4 == 0 ? 24 : 12);
        const int kind = round % 3; // 0: chains, 1: forward links, 2: any links
        for (TVYRNetworkAddNodeWork* copy : {static_cast<TVYRNetworkAddNodeWork*>(&net),
                                             static_cast<TVYRNetworkAddNodeWork*>(&plain)})
            AddNodes(*copy, nodeCount);
        const auto both = [&](auto&& edit) {
            edit(static_cast<TVYRNetworkAddNodeWork&>(net));
            edit(static_cast<TVYRNetworkAddNodeWork&>(plain));
        };
        const auto anyLink = [&]() {
            const int a = 1 + pick(kind == 2 ? nodeCount : nodeCount - 1);
            const int b = kind == 2 ? 1 + pick(nodeCount) : std::min(nodeCount, a + 1 + pick(kind == 0 ? 1 : 4));
            return std::pair{a, b};
        };
        for (int w = 0; w < nodeCount + pick(nodeCount); ++w) {
            const auto [a, b] = anyLink();
            const WorkSpec spec{a, b, 0.5f * float(pick(6)), pick(3) == 0 ? 0.5f * float(pick(20)) : 0.0f};
            both([&](TVYRNetworkAddNodeWork& copy) { AddWork(copy, spec); });
        }
        for (int step = 0; step < 25; ++step) {
            const int w = pick(net.Works().Count());
            const int edit = pick(8);
            const float value = 0.5f * float(pick(edit == 1 ? 20 : 8));
            const auto [a, b] = anyLink();
            const int node = pick(nodeCount);
            const int newID = 1 + pick(nodeCount);
            both([&](TVYRNetworkAddNodeWork& copy) {
                TWorkItem& work = *copy.Works().Items(w);
                switch (edit) {
                case 0:
                    work.SetContinueTime(value);
                    break;
                case 1:
                    work.SetParallelTime(value);
                    break;
                case 2:
                    work.SetDiapause(value);
                    break;
                case 3:
                    work.SetNextNode(b);
                    break;
                case 4:
                    work.SetPriorNode(a);
                    break;
                case 5:
                    copy.Nodes().Items(node)->SetOffset(value - 2.0f);
                    copy.RecalcNetwork();
                    break;
                case 6:
                case 7:
                    if (round % 4 == 1)
                        copy.Nodes().Items(node)->SetNewID(newID);
                    copy.RecalcNetwork();
                    break;
                }
            });
            const std::string where = "round " + std::to_string(round) + ", step " + std::to_string(step);
            ASSERT_EQ(NodeOrder(net), NodeOrder(plain)) << where;
            ASSERT_EQ(WorkOrder(net), WorkOrder(plain)) << where;
            ASSERT_EQ(Numbers(net), Numbers(plain)) << where;
            ASSERT_EQ(Times(net, false), Times(plain, false)) << where;
            ASSERT_EQ(Times(net, true), Times(plain, true)) << where;
            ASSERT_EQ(KeyWorks(net), KeyWorks(plain)) << where;
        }
    }
}

// Edits that move many nodes, on layered networks large enough for groups of
// equal times with links and offsets inside them: durations of 0 tie the
// ends of works, offsets make the groups reorder, a work from the first node
// moves most nodes at once, works whose start node is missing go last, and
// overlaps larger than the duration make end nodes fall back before their
// start nodes, so that works run against the node order. After each edit the
// node order, work order, times and numbers must equal a full computation of
// a fresh copy, and so must the latest times and critical works wherever
// every work runs forward, with the floats of every work. Most edits change
// the values of a few works, whose times are redone only where they reach.
TEST(Consistency, EditsThatMoveNodesOnLargeNetworksMatchAFullRecomputation)
{
    struct Case {
        unsigned seed;
        int layers, width;
        bool offsets;
        bool falling;
    };
    for (const Case c : {Case{7, 16, 12, false, false}, Case{8, 16, 12, true, false}, Case{9, 8, 30, true, false},
                         Case{10, 16, 12, true, true}, Case{11, 40, 5, false, true}}) {
        std::mt19937 random(c.seed);
        const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
        RecordingNetwork net;
        const int nodeCount = 2 + c.layers * c.width;
        const auto id = [&](int layer, int i) { return 2 + layer * c.width + i; };
        net.Nodes().BeginUpdate();
        AddNodes(net, nodeCount);
        if (c.offsets)
            for (int k = 0; k < nodeCount; ++k)
                net.Nodes().Items(k)->SetOffset(0.5f * float(pick(5) - 2));
        net.Nodes().EndUpdate();
        net.Works().BeginUpdate();
        for (int i = 0; i < c.width; ++i) {
            AddWork(net, {1, id(0, i), 0.5f * float(pick(4))});
            AddWork(net, {id(c.layers - 1, i), nodeCount, 0.5f * float(pick(4))});
        }
        for (int layer = 1; layer < c.layers; ++layer)
            for (int i = 0; i < c.width * 2; ++i)
                AddWork(net, {id(layer - 1, pick(c.width)), id(layer, pick(c.width)), 0.5f * float(pick(4))});
        net.Works().EndUpdate();
        const auto text = [&](int step, int edit) {
            return "seed " + std::to_string(c.seed) + ", step " + std::to_string(step) + ", edit " + std::to_string(edit);
        };

        int moved = 0;
        int backward = 0;
        std::vector<std::pair<TWorkItem*, int>> unstarted;
        for (int step = 0; step < 80; ++step) {
            for (const auto& [work, start] : unstarted)
                work->SetPriorNode(start);
            unstarted.clear();
            TWorks& works = net.Works();
            TWorkItem& work = *works.Items(pick(works.Count()));
            const std::vector<int> before = NodeOrder(net);
            const int edit = pick(7);
            switch (edit) {
            case 0:
            case 1:
                work.SetContinueTime(0.5f * float(pick(11)));
                break;
            case 2:
                if (TWorkItem* first = net.GetWorkFrom(1, 1 + pick(std::max(1, net.CountWorksFrom(1)))))
                    first->SetContinueTime(0.5f * float(pick(8)));
                break;
            case 3:
                // An overlap up to the duration keeps every time rising;
                // larger ones make end nodes fall back.
                work.SetParallelTime(
                    0.5f * float(pick(1 + int(2.0f * work.ContinueTime()) + (c.falling ? 8 : 0))));
                break;
            case 4:
                works.BeginUpdate();
                for (int k = 0; k < 8; ++k)
                    works.Items(pick(works.Count()))->SetContinueTime(0.5f * float(pick(6)));
                works.EndUpdate();
                break;
            case 5:
                // Start NewIDs without a node, restored at the next step.
                works.BeginUpdate();
                for (int k = 0; k < 3; ++k) {
                    TWorkItem& other = *works.Items(pick(works.Count()));
                    if (other.PriorNode() > nodeCount)
                        continue;
                    unstarted.emplace_back(&other, other.PriorNode());
                    other.SetPriorNode(nodeCount + 1 + pick(3));
                    other.SetParallelTime(std::min(other.ContinueTime(), 0.5f * float(pick(3))));
                }
                works.EndUpdate();
                break;
            case 6:
                net.Nodes().Items(pick(net.Nodes().Count()))->SetOffset(0.5f * float(pick(5) - 2));
                net.Rearrange();
                break;
            }
            moved += NodeOrder(net) != before;
            RecordingNetwork fresh;
            fresh.SetNodes(net.Nodes());
            fresh.SetWorks(net.Works());
            fresh.RecalcNetwork();
            ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << text(step, edit);
            ASSERT_EQ(WorkOrder(net), WorkOrder(fresh)) << text(step, edit);
            ASSERT_EQ(Times(net, false), Times(fresh, false)) << text(step, edit);
            ASSERT_EQ(Numbers(net), Numbers(fresh)) << text(step, edit);
            ASSERT_TRUE(WorksAscendByStartAndGap(net)) << text(step, edit);
            const bool forward = RunsForward(net);
            backward += !forward;
            if (forward) {
                ASSERT_EQ(Times(net, true), Times(fresh, true)) << text(step, edit);
                ASSERT_EQ(Floats(net), Floats(fresh)) << text(step, edit);
                ASSERT_EQ(KeyWorks(net), KeyWorks(fresh)) << text(step, edit);
            }
        }
        // Most edits move nodes; falling works make some run backward.
        EXPECT_GT(moved, 25) << "seed " << c.seed;
        EXPECT_EQ(backward > 0, c.falling) << "seed " << c.seed;
    }
}

// Two chains from the first node, the second with a work in its middle
// that overlaps by more than the time before it, so that its end starts
// again at time 0: nodes of the two chains interleave in time, many with
// equal times and no link between them, and an edit moves many nodes of one
// chain past nodes of the other. Edits of durations and overlaps, and moves
// of nodes by hand (after which the times kept no longer belong to the nodes
// at their places), are each made without a report. One pass of earliest
// times and a sort then order the nodes as they do in a copy that keeps no
// times from before, and the recomputation gives what a full computation of
// a fresh copy gives.
TEST(Consistency, EditsOfInterleavedChainsMatchAFullRecomputation)
{
    std::mt19937 random(31);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    RecordingNetwork net;
    const int nodeCount = 61;
    AddNodes(net, nodeCount);
    for (int i = 1; i < nodeCount; ++i)
        AddWork(net, {i == 31 ? 1 : i, i + 1, 0.5f * float(1 + pick(4)), i == 45 ? 500.0f : 0.0f});
    int moved = 0;
    for (int step = 0; step < 300; ++step) {
        const std::vector<int> before = NodeOrder(net);
        const int edit = pick(3);
        TWorkItem& work = *net.Works().Items(pick(net.Works().Count()));
        net.SetLoading(true);
        switch (edit) {
        case 0:
            work.SetContinueTime(0.5f * float(pick(8)));
            break;
        case 1:
            if (work.ParallelTime() < 100.0f)
                work.SetParallelTime(0.5f * float(pick(3)));
            break;
        case 2:
            for (int k = 0; k < 20; ++k)
                net.Nodes().Move(1 + pick(nodeCount - 1), 1 + pick(nodeCount - 1));
            break;
        }
        RecordingNetwork copy;
        copy.SetLoading(true);
        copy.SetNodes(net.Nodes());
        copy.SetWorks(net.Works());
        net.SetLoading(false);
        copy.SetLoading(false);
        const std::string where = "step " + std::to_string(step) + ", edit " + std::to_string(edit);
        for (TVYRNetworkAddNodeWork* pass : {static_cast<TVYRNetworkAddNodeWork*>(&net),
                                             static_cast<TVYRNetworkAddNodeWork*>(&copy)}) {
            pass->CalcEarliestTimes();
            pass->SortNodes();
        }
        ASSERT_EQ(NodeOrder(net), NodeOrder(copy)) << where;
        ASSERT_EQ(Times(net, false), Times(copy, false)) << where;

        net.RecalcNetwork();
        moved += NodeOrder(net) != before;
        RecordingNetwork fresh;
        fresh.SetNodes(net.Nodes());
        fresh.SetWorks(net.Works());
        fresh.RecalcNetwork();
        ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << where;
        ASSERT_EQ(WorkOrder(net), WorkOrder(fresh)) << where;
        ASSERT_EQ(Times(net, false), Times(fresh, false)) << where;
        ASSERT_EQ(Numbers(net), Numbers(fresh)) << where;
    }
    EXPECT_GT(moved, 120);
}

// A long chain with one work that overlaps its predecessor by more than the
// time before it, so that the nodes after it start again at time 0 and
// interleave with the nodes before it: an edit of a duration shifts the
// nodes on one side of that work past those of the other, and most of the
// chain moves by a place or two while the nodes and works before the first
// that moves keep theirs. Edits by half a day of a work in the middle, of the
// first work and of any work, each recomputed by its own change report, must
// give what a full computation of a fresh copy gives.
TEST(Consistency, EditsOfAChainWithAWorkRunningBackMatchAFullRecomputation)
{
    struct Case {
        int works;
        int back; // the index of the work running back
    };
    for (const Case c : {Case{300, 150}, Case{300, 75}, Case{1200, 600}}) {
        std::mt19937 random(static_cast<unsigned>(c.works + c.back));
        const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
        RecordingNetwork net;
        net.Nodes().BeginUpdate();
        AddNodes(net, c.works + 1);
        net.Nodes().EndUpdate();
        net.Works().BeginUpdate();
        for (int i = 0; i < c.works; ++i)
            AddWork(net, {i + 1, i + 2, float(1 + i % 3), i == c.back ? 3.0f * float(c.works) : 0.0f});
        net.Works().EndUpdate();
        int moved = 0;
        for (int step = 0; step < 40; ++step) {
            const std::vector<int> before = NodeOrder(net);
            const int edit = step % 3;
            TWorkItem& work = edit == 0   ? *net.Works().Items(c.works / 2)
                : edit == 1 ? *net.GetWorkFrom(net.Nodes().Items(0)->NewID(), 1)
                            : *net.Works().Items(pick(c.works));
            work.SetContinueTime(edit == 2 ? 0.5f * float(pick(11)) : work.ContinueTime() + (step % 2 ? -0.5f : 0.5f));
            moved += NodeOrder(net) != before;
            RecordingNetwork fresh;
            fresh.SetNodes(net.Nodes());
            fresh.SetWorks(net.Works());
            fresh.RecalcNetwork();
            const std::string where = "works " + std::to_string(c.works) + ", back " + std::to_string(c.back)
                + ", step " + std::to_string(step);
            ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << where;
            ASSERT_EQ(WorkOrder(net), WorkOrder(fresh)) << where;
            ASSERT_EQ(Times(net, false), Times(fresh, false)) << where;
            ASSERT_EQ(Times(net, true), Times(fresh, true)) << where;
            ASSERT_EQ(Numbers(net), Numbers(fresh)) << where;
            ASSERT_EQ(KeyWorks(net), KeyWorks(fresh)) << where;
        }
        EXPECT_GT(moved, 20) << c.works;
    }
}

// A fan of works from the start, each to its own node and on to the end,
// the later nodes with the smaller Offsets, a work that falls back in time
// so that the passes follow ranks, and two nodes that always tie, so that
// the sort keeps what it found. One fan work made a day longer ties its
// node with the next, which then must come first: wherever in the node
// order the tie forms, the incremental sort must find it.
TEST(Consistency, ATieThatOneRetimedNodeFormsIsOrderedWhereverItLies)
{
    constexpr int fans = 200;
    const int start = 1, x = fans + 2, y = fans + 3, end = fans + 4, z = fans + 5;
    // Fan node k (NewID k + 1) has time k and sits at index k + 1.
    for (const int k : {1, 62, 63, 64, 126, 127, 128, fans - 1}) {
        RecordingNetwork net;
        net.Nodes().BeginUpdate();
        AddNodes(net, z);
        for (int i = 1; i <= fans; ++i)
            net.Nodes().FindByNewID(i + 1)->SetOffset(0.5f * float(fans - i));
        net.Nodes().EndUpdate();
        net.Works().BeginUpdate();
        for (int i = 1; i <= fans; ++i) {
            AddWork(net, {start, i + 1, float(i)});
            AddWork(net, {i + 1, end, 1.0f});
        }
        AddWork(net, {start, x, float(fans + 5)});
        AddWork(net, {x, y, 1.0f, float(fans) + 5.5f});
        AddWork(net, {y, end, 1.0f});
        AddWork(net, {start, z, float(fans + 5)});
        AddWork(net, {z, end, 1.0f});
        net.Works().EndUpdate();
        ASSERT_EQ(net.Nodes().FindByNewID(k + 1)->Index(), k + 1);
        TWorkItem& work = *FindWork(net, start, k + 1);
        for (const float duration : {float(k + 1), float(k)}) {
            work.SetContinueTime(duration);
            RecordingNetwork fresh;
            fresh.SetNodes(net.Nodes());
            fresh.SetWorks(net.Works());
            fresh.RecalcNetwork();
            const std::string where = "fan " + std::to_string(k) + ", duration " + std::to_string(duration);
            ASSERT_EQ(NodeOrder(net), NodeOrder(fresh)) << where;
            ASSERT_EQ(Times(net, false), Times(fresh, false)) << where;
            ASSERT_EQ(Numbers(net), Numbers(fresh)) << where;
            const bool tied = duration == float(k + 1);
            EXPECT_EQ(net.Nodes().FindByNewID(k + 2)->Index() < net.Nodes().FindByNewID(k + 1)->Index(), tied) << where;
        }
    }
}
