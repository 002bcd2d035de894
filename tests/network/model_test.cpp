/*
 * Tests the network model's nodes, works and their collections through RecordingNetwork, a fixture
 * that counts time and network recalculations, invalidations, change and selection reports, hidden
 * handles and messages. A typical test builds a fresh network, adds nodes and works with AddNodes
 * and AddWork, calls ResetCounts so only later changes are counted, then drives setters or
 * collection calls and checks stored values, the counts and Modified. The tests cover rounding of
 * durations and offsets, which report each setter sends, BeginUpdate/EndUpdate nesting, silence
 * while loading, captions and NewIDs, selection, node numbering, link lookups, moves and deletes,
 * row ranges and copying collections.
 */
#include "network_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <limits>
#include <vector>

using namespace network;
using namespace network_test;

// A fresh network already holds the start node (NewID 1, row 101, number 1) and counts as modified
// before anything is edited.
TEST(NetworkModel, NewNetworkHasOneModifiedStartNode)
{
    RecordingNetwork net;
    ASSERT_EQ(net.Nodes().Count(), 1);
    const TNodeItem& node = *net.Nodes().Items(0);
    EXPECT_EQ(node.NewID(), 1);
    EXPECT_EQ(node.NodeY(), 101);
    EXPECT_EQ(node.Number(), 1);
    EXPECT_TRUE(node.AutoNumber());
    EXPECT_EQ(net.Works().Count(), 0);
    EXPECT_TRUE(net.Modified());
    EXPECT_EQ(net.GetTotalTime(), 0.0f);
    EXPECT_EQ(net.Works().ArrowHeight(), 5);
    EXPECT_EQ(net.Works().LineColor(), platform::clBlue);
    EXPECT_EQ(net.Works().KeyLineColor(), platform::clRed);
    EXPECT_EQ(net.Works().WaveLineColor(), platform::clGreen);
    EXPECT_EQ(net.Works().Font().Color, platform::clGreen);
    EXPECT_EQ(net.Nodes().Radii(), 10);
}

TEST(NetworkModel, DurationsAndOffsetsKeepHalfDays)
{
    // Each case gives a value passed to SetContinueTime and SetOffset and the half-day value
    // stored: the nearest half wins (2.3 gives 2.5), and a tie at a quarter goes to the whole day
    // (2.25 gives 2.0, 2.75 gives 3.0, -1.25 gives -1.0).
    struct Case { float in; float stored; };
    const float huge = 1e30f;
    const Case cases[] = {
        {2.3f, 2.5f}, {2.25f, 2.0f}, {2.75f, 3.0f}, {0.25f, 0.0f}, {0.75f, 1.0f},
        {-0.75f, -1.0f}, {-1.25f, -1.0f}, {7.0f, 7.0f}, {5000000.5f, 5000000.5f}, {huge, huge},
    };
    for (const Case& c : cases) {
        // A new network per case, so each rounding starts from the work's duration of 1.0 and the
        // node's offset of 0.
        RecordingNetwork net;
        AddNodes(net, 2);
        TWorkItem& work = AddWork(net, {1, 2, 1.0f});
        work.SetContinueTime(c.in);
        EXPECT_EQ(work.ContinueTime(), c.stored) << c.in;
        TNodeItem& node = *net.Nodes().Items(1);
        node.SetOffset(c.in);
        EXPECT_EQ(node.Offset(), c.stored) << c.in;
    }

    // Diapause and ParallelTime are kept as given: 2.3 is not rounded to 2.5.
    RecordingNetwork net;
    AddNodes(net, 2);
    TWorkItem& work = AddWork(net, {1, 2, 1.0f});
    work.SetDiapause(2.3f);
    work.SetParallelTime(2.3f);
    EXPECT_EQ(work.Diapause(), 2.3f);
    EXPECT_EQ(work.ParallelTime(), 2.3f);

    // Non-finite values are ignored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Counts are cleared here so the final check sees only the non-finite calls, which must change
    // nothing and so recalculate nothing.
    net.ResetCounts();
    work.SetContinueTime(nan);
    work.SetContinueTime(inf);
    work.SetDiapause(nan);
    work.SetParallelTime(-inf);
    net.Nodes().Items(1)->SetOffset(nan);
    EXPECT_EQ(work.ContinueTime(), 1.0f);
    EXPECT_EQ(work.Diapause(), 2.3f);
    EXPECT_EQ(work.ParallelTime(), 2.3f);
    EXPECT_EQ(net.Nodes().Items(1)->Offset(), 0.0f);
    EXPECT_EQ(net.timesRecalculated, 0);
}

// Each setter's report and what the collection makes of it.
TEST(NetworkModel, ChangeReportsAreDispatchedByKind)
{
    // Expected ChangeKind, the counts of time recalculations, network recalculations,
    // invalidations, netChanged and selection reports, and Modified. Works report kinds 1 to 6
    // (duration, interval, next node, overlap, prior node, selection), nodes 1 to 3 (row, offset,
    // selection).
    struct Effect {
        int changeKind, times, network, invalidated, netChanged, selections;
        bool modified;
    };
    struct Case {
        const char* name;
        void (*change)(TVYRNetworkAddNodeWork&, TWorkItem&, TNodeItem&);
        Effect effect;
    };
    // changeKind -1: the item's ChangeKind keeps its old value.
    const Case cases[] = {
        {"ContinueTime", [](auto&, TWorkItem& w, auto&) { w.SetContinueTime(4.0f); }, {1, 1, 0, 1, 1, 0, true}},
        {"Diapause", [](auto&, TWorkItem& w, auto&) { w.SetDiapause(1.0f); }, {2, 1, 0, 1, 1, 0, true}},
        {"NextNode", [](auto&, TWorkItem& w, auto&) { w.SetNextNode(3); }, {3, 0, 1, 1, 1, 0, true}},
        {"ParallelTime", [](auto&, TWorkItem& w, auto&) { w.SetParallelTime(1.0f); }, {4, 1, 0, 1, 1, 0, true}},
        {"PriorNode", [](auto&, TWorkItem& w, auto&) { w.SetPriorNode(3); }, {5, 0, 1, 1, 1, 0, true}},
        {"work Selected", [](auto&, TWorkItem& w, auto&) { w.SetSelected(true); }, {6, 0, 0, 0, 0, 1, false}},
        {"Caption", [](auto&, TWorkItem& w, auto&) { w.SetCaption(QStringLiteral("挖土")); }, {-1, 0, 1, 1, 1, 0, true}},
        {"Labor", [](auto&, TWorkItem& w, auto&) { w.SetLabor(12.0f); }, {-1, 0, 1, 1, 1, 0, true}},
        {"Font", [](auto&, TWorkItem& w, auto&) { w.SetFont(platform::TFont{}); }, {-1, 0, 1, 1, 1, 0, true}},
        {"same ContinueTime", [](auto&, TWorkItem& w, auto&) { w.SetContinueTime(2.0f); }, {-1, 0, 0, 0, 0, 0, false}},
        {"own Font", [](auto&, TWorkItem& w, auto&) { w.SetFont(w.Font()); }, {-1, 0, 0, 0, 0, 0, false}},
        {"NodeY", [](auto&, auto&, TNodeItem& n) { n.SetNodeY(7); }, {1, 0, 0, 1, 1, 0, true}},
        {"node Offset", [](auto&, auto&, TNodeItem& n) { n.SetOffset(1.0f); }, {2, 0, 0, 1, 1, 0, true}},
        {"node Selected", [](auto&, auto&, TNodeItem& n) { n.SetSelected(true); }, {3, 0, 0, 0, 0, 1, false}},
        {"Number", [](auto&, auto&, TNodeItem& n) { n.SetNumber(9); }, {-1, 0, 0, 0, 0, 0, true}},
        {"add node", [](TVYRNetworkAddNodeWork& net, auto&, auto&) { net.Nodes().Add(); }, {-1, 0, 0, 0, 0, 0, true}},
        {"delete work", [](TVYRNetworkAddNodeWork& net, auto&, auto&) { net.Works().Delete(0); }, {-1, 0, 1, 1, 1, 0, true}},
        {"works setting", [](TVYRNetworkAddNodeWork& net, auto&, auto&) { net.Works().SetLineWidth(2); }, {-1, 0, 1, 1, 1, 0, true}},
    };
    // Durations, intervals and overlaps cost one time recalculation, link changes one network
    // recalculation, selection only a selection report without Modified; a setter given the value
    // already stored, such as 2.0 for the work's 2.0 duration, reports nothing.
    for (const Case& c : cases) {
        RecordingNetwork net;
        AddNodes(net, 3);
        TWorkItem& work = AddWork(net, {1, 2, 2.0f});
        TNodeItem& node = *net.Nodes().Items(1);
        // Clearing here also clears Modified, which is why the unchanged cases can expect false.
        net.ResetCounts();
        const std::string name = c.name;
        // NodeY, node Offset, node Selected and Number read the node's ChangeKind; every other
        // case reads the work's.
        const bool isNodeCase = name.starts_with("Node") || name.starts_with("node") || name == "Number";
        const auto kindNow = [&] { return isNodeCase ? node.ChangeKind() : work.ChangeKind(); };
        const int before = kindNow();
        c.change(net, work, node);
        // After "delete work" the only work is gone and the reference would dangle, so its kind is
        // not read.
        if (net.Works().Count() == 1) {
            if (c.effect.changeKind >= 0)
                EXPECT_EQ(kindNow(), c.effect.changeKind) << c.name;
            else
                EXPECT_EQ(kindNow(), before) << c.name;
        }
        EXPECT_EQ(net.timesRecalculated, c.effect.times) << c.name;
        EXPECT_EQ(net.networksRecalculated, c.effect.network) << c.name;
        EXPECT_EQ(net.Invalidated(), c.effect.invalidated) << c.name;
        EXPECT_EQ(net.netChanged, c.effect.netChanged) << c.name;
        EXPECT_EQ(net.nodeSelections + net.workSelections, c.effect.selections) << c.name;
        EXPECT_EQ(net.Modified(), c.effect.modified) << c.name;
    }
}

// Two BeginUpdate calls need two EndUpdate calls; only the outer one runs the held recalculation.
TEST(NetworkModel, UpdatesAreHeldBackUntilTheLastEndUpdate)
{
    RecordingNetwork net;
    AddNodes(net, 3);
    TWorkItem& work = AddWork(net, {1, 2, 2.0f});
    net.ResetCounts();
    net.Works().BeginUpdate();
    net.Works().BeginUpdate();
    work.SetContinueTime(3.0f);
    work.SetNextNode(3);
    net.Works().Add();
    net.Works().EndUpdate();
    // After the inner EndUpdate, still nested once, nothing has been recalculated.
    EXPECT_EQ(net.networksRecalculated + net.timesRecalculated, 0);
    net.Works().EndUpdate();
    // One network recalculation covers both the duration and the link change, and no separate time
    // recalculation is made; the work keeps the last kind reported, wkNextNode, and the total 3.0
    // is its new duration.
    EXPECT_EQ(net.networksRecalculated, 1);
    EXPECT_EQ(net.timesRecalculated, 0);
    EXPECT_EQ(net.netChanged, 1);
    EXPECT_EQ(work.ChangeKind(), wkNextNode);
    EXPECT_EQ(net.GetTotalTime(), 3.0f);
}

// Changes made while loading or with updates disabled send no report of any kind and leave
// Modified false, even after both are switched back.
TEST(NetworkModel, NothingIsReportedWhileLoadingOrWithUpdatesDisabled)
{
    RecordingNetwork net;
    AddNodes(net, 2);
    TWorkItem& work = AddWork(net, {1, 2, 2.0f});
    net.ResetCounts();
    net.SetLoading(true);
    work.SetContinueTime(5.0f);
    net.Works().Add();
    net.Nodes().Items(1)->SetNodeY(3);
    net.Nodes().Items(1)->SetSelected(true);
    net.SetLoading(false);
    net.Works().SetUpdateEnabled(false);
    work.SetSelected(true);
    work.SetPriorNode(2);
    net.Works().SetUpdateEnabled(true);
    EXPECT_EQ(net.networksRecalculated + net.timesRecalculated + net.Invalidated() + net.netChanged, 0);
    EXPECT_EQ(net.nodeSelections + net.workSelections, 0);
    EXPECT_FALSE(net.Modified());
}

// Caption numbers come from a count of insertions that deleting does not lower: after two adds and
// two deletes the next work is number 2.
TEST(NetworkModel, WorkCaptionsCountEveryInsertion)
{
    RecordingNetwork net;
    EXPECT_EQ(net.Works().Add().Caption(), QStringLiteral("工作0"));
    EXPECT_EQ(net.Works().Add().Caption(), QStringLiteral("工作1"));
    net.Works().Delete(1);
    net.Works().Delete(0);
    const TWorkItem& third = net.Works().Add();
    EXPECT_EQ(third.Caption(), QStringLiteral("工作2"));
    EXPECT_TRUE(third.ParentFont());
    EXPECT_TRUE(third.HorizontalLine());
    EXPECT_TRUE(third.IsVirtual());
    EXPECT_EQ(third.Font(), TWorks::DefaultFont());
}

// A new NewID is one above the largest in use: with 40 present the next is 41; after deleting the
// nodes with 41 and 40 the largest left is 3, so the next is 4.
TEST(NetworkModel, NewIDsStayAboveTheLargestInUse)
{
    RecordingNetwork net;
    AddNodes(net, 3);
    net.Nodes().Items(1)->SetNewID(40);
    EXPECT_EQ(net.Nodes().Add().NewID(), 41);
    net.Nodes().Delete(3);
    net.Nodes().Delete(1);
    EXPECT_EQ(net.Nodes().Add().NewID(), 4);

    // A file may hold the largest NewID: the next node takes the smallest free one.
    net.Nodes().Items(0)->SetNewID(std::numeric_limits<int>::max());
    // With INT_MAX in use there is no larger ID, so the smallest unused ID, 1, is taken, since the
    // node that held 1 now holds INT_MAX.
    EXPECT_EQ(net.Nodes().Add().NewID(), 1);
}

TEST(NetworkModel, SelectionFollowsAddAndToggleRules)
{
    RecordingNetwork net;
    AddNodes(net, 4);
    TWorkItem& a = AddWork(net, {1, 2, 1.0f});
    TWorkItem& b = AddWork(net, {2, 3, 1.0f});
    TWorkItem& c = AddWork(net, {3, 4, 1.0f});
    TWorks& works = net.Works();

    // A plain select replaces the selection, an add select adds an unselected work and toggles a
    // selected one.
    works.SelectWork(&a, false);
    works.SelectWork(&b, true);
    EXPECT_TRUE(a.Selected() && b.Selected());
    works.SelectWork(&a, false); // a plain click on a selected work keeps the selection
    EXPECT_TRUE(a.Selected() && b.Selected());
    works.SelectWork(&a, true); // Add toggles
    EXPECT_FALSE(a.Selected());
    EXPECT_TRUE(b.Selected());
    works.SelectWork(&c, false);
    EXPECT_FALSE(b.Selected());
    EXPECT_TRUE(c.Selected());
    EXPECT_EQ(works.GetSelectedWork(), &c);
    works.SelectWork(&b, true);
    // The 99 already in the vector is not in the result, so GetSelectedNodeIDs replaces the
    // contents; b (2→3) and c (3→4) give the sorted nodes 2, 3, 4 without the repeated 3.
    std::vector<int> ids{99};
    works.GetSelectedNodeIDs(ids);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4}));
    works.SelectWork(nullptr, true);
    EXPECT_EQ(works.GetSelectedWork(), nullptr);

    TNodeItem* n2 = net.Nodes().Items(1);
    TNodeItem* n3 = net.Nodes().Items(2);
    net.ResetCounts();
    // Selecting n3 with add keeps n2 selected; the two calls hide the handles once.
    net.SelectItems(n2, nullptr, false);
    net.SelectItems(n3, nullptr, true);
    EXPECT_EQ(net.handlesHidden, 1);
    EXPECT_TRUE(n2->Selected() && n3->Selected());
    EXPECT_EQ(net.Nodes().GetSelectedNode(), n2);
    // Both selected nodes move up two rows, 102 to 100 and 103 to 101, and n2's ChangeKind stays
    // nkSelected from the selection.
    net.Nodes().MoveSelectedRows(-2);
    EXPECT_EQ(n2->NodeY(), 100);
    EXPECT_EQ(n3->NodeY(), 101);
    EXPECT_EQ(n2->ChangeKind(), nkSelected);
    net.SelectItems(nullptr, nullptr, false);
    EXPECT_EQ(net.Nodes().GetSelectedNode(), nullptr);
}

// Five nodes linked in a chain 1→2→3→4→5 by four works.
TEST(NetworkModel, NodeNumbersShiftOrAreRefused)
{
    RecordingNetwork net;
    AddNodes(net, 5);
    for (int i = 1; i < 5; ++i)
        AddWork(net, {i, i + 1, 1.0f});
    const auto numbers = [&] {
        std::vector<int> out;
        for (int i = 0; i < net.Nodes().Count(); ++i)
            out.push_back(net.Nodes().Items(i)->Number());
        return out;
    };
    ASSERT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    net.ResetCounts();

    // 2 is not above the number of the node before it (2), so the change is refused with one
    // message and nothing is modified.
    net.Nodes().Items(2)->SetNumber(2);
    EXPECT_EQ(net.Messages(), QStringList{QStringLiteral("节点的编号太小，请重新输入！")});
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(net.Modified());

    // The hand-set 10 shifts the auto-numbered nodes after it to 11 and 12, and only the node set
    // by hand loses AutoNumber.
    net.Nodes().Items(2)->SetNumber(10);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 10, 11, 12}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(net.Nodes().Items(i)->AutoNumber(), i != 2) << i;
    EXPECT_TRUE(net.Modified());

    // The shift saturates instead of overflowing.
    net.Nodes().Items(1)->SetNumber(std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(numbers().back(), std::numeric_limits<int>::max());

    // Renumbering keeps hand-set gaps and closes the others.
    net.Works().Items(0)->SetContinueTime(2.0f);
    EXPECT_EQ(numbers(), (std::vector<int>{1, std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(),
                                          std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}));
    EXPECT_EQ(net.Messages().size(), 1);
}

TEST(NetworkModel, WorkLookupsFollowCollectionOrder)
{
    RecordingNetwork net;
    AddNodes(net, 4);
    // Works into node 3 are a (from 1), b (from 2) and orphan, whose start 77 matches no node.
    TWorkItem& a = AddWork(net, {1, 3, 1.0f});
    TWorkItem& b = AddWork(net, {2, 3, 2.0f});
    TWorkItem& c = AddWork(net, {3, 4, 1.0f});
    TWorkItem& orphan = AddWork(net, {77, 3, 1.0f});
    const TNodeItem* n3 = net.Nodes().FindByNewID(3);
    ASSERT_NE(n3, nullptr);
    // Counts go by NewID, so the orphan counts toward node 3's in-works although its start node
    // does not exist.
    EXPECT_EQ(net.CountInWorks(n3), 3);
    EXPECT_EQ(net.CountOutWorks(n3), 1);
    // Positions in GetOutWork and GetInWork start at 1: position 0 and a position past the count
    // both give nullptr.
    EXPECT_EQ(net.GetOutWork(n3, 1), &c);
    EXPECT_EQ(net.GetInWork(n3, 4), nullptr);
    EXPECT_EQ(net.GetInWork(n3, 0), nullptr);
    const std::vector<TWorkItem*> into{net.GetInWork(n3, 1), net.GetInWork(n3, 2), net.GetInWork(n3, 3)};
    // The in-works come in collection order, a, b, orphan.
    EXPECT_EQ(into, (std::vector<TWorkItem*>{&a, &b, &orphan}));
    EXPECT_EQ(net.CountWorksFrom(77), 1);
    EXPECT_EQ(net.GetWorkFrom(77, 1), &orphan);
    EXPECT_EQ(net.CountWorksInto(55), 0);
    EXPECT_EQ(net.CountInWorks(nullptr), 0);
    EXPECT_EQ(net.Nodes().FindByNewID(77), nullptr);

    // Changing a link moves the work between the lists.
    b.SetNextNode(4);
    EXPECT_EQ(net.CountInWorks(n3), 2);
    EXPECT_EQ(net.GetWorkInto(4, 1), &b);
    EXPECT_EQ(net.GetWorkInto(4, 2), &c);
}

TEST(NetworkModel, MovingOrDeletingAnItemShiftsTheOnesBetween)
{
    // from and to are indexes passed to Move; ids are the work IDs by position afterwards, IDs 0
    // to 5 being given by Add order.
    struct Case {
        int from, to;
        std::vector<int> ids; // the IDs in collection order afterwards
    };
    // Move takes the item out and reinserts it at to: 1→4 gives 0,2,3,4,1,5. A target past the end
    // (99) goes last, -1 goes first, and a from out of range (6) changes nothing.
    const Case cases[] = {
        {1, 4, {0, 2, 3, 4, 1, 5}}, {4, 1, {0, 4, 1, 2, 3, 5}}, {0, 5, {1, 2, 3, 4, 5, 0}},
        {5, 0, {5, 0, 1, 2, 3, 4}}, {2, 3, {0, 1, 3, 2, 4, 5}}, {3, 3, {0, 1, 2, 3, 4, 5}},
        {2, 99, {0, 1, 3, 4, 5, 2}}, {2, -1, {2, 0, 1, 3, 4, 5}}, {6, 0, {0, 1, 2, 3, 4, 5}},
    };
    const auto idsOf = [](const TWorks& works) {
        std::vector<int> ids;
        for (int i = 0; i < works.Count(); ++i) {
            // Each item's Index must match its position after every move and delete.
            EXPECT_EQ(works.Items(i)->Index(), i);
            ids.push_back(works.Items(i)->ID());
        }
        return ids;
    };
    for (const Case& c : cases) {
        TWorks works(nullptr);
        for (int i = 0; i < 6; ++i)
            works.Add();
        works.Move(c.from, c.to);
        EXPECT_EQ(idsOf(works), c.ids) << c.from << " -> " << c.to;
        // Deleting index 2 closes the gap, so the IDs after it move down one place.
        works.Delete(2);
        std::vector<int> left = c.ids;
        left.erase(left.begin() + 2);
        EXPECT_EQ(idsOf(works), left) << c.from << " -> " << c.to;
    }
}

// Node rows 5, 8 and 6 give the range 5 to 8 before any work offset is set.
TEST(NetworkModel, RowRangeCoversNodesAndWorkOffsets)
{
    RecordingNetwork net;
    AddNodes(net, 3);
    net.Nodes().Items(0)->SetNodeY(5);
    net.Nodes().Items(1)->SetNodeY(8);
    net.Nodes().Items(2)->SetNodeY(6);
    TWorkItem& up = AddWork(net, {1, 2, 1.0f});
    TWorkItem& down = AddWork(net, {3, 2, 1.0f});
    EXPECT_EQ(net.GetMaxRow(), 8);
    EXPECT_EQ(net.GetMinRow(), 5);
    // A work's offset shifts from its prior node's row: up starts at row 5, giving 5 - 3 = 2, and
    // down starts at row 6, giving 6 + 4 = 10.
    up.SetOffset(-3);
    down.SetOffset(4);
    EXPECT_EQ(net.GetMaxRow(), 10);
    EXPECT_EQ(net.GetMinRow(), 2);
    // With every row at -20, GetMinRow follows up's offset to -23, while GetMaxRow reads 0.
    for (int i = 0; i < 3; ++i)
        net.Nodes().Items(i)->SetNodeY(-20);
    down.SetOffset(0);
    EXPECT_EQ(net.GetMaxRow(), 0);
    EXPECT_EQ(net.GetMinRow(), -23);
}

TEST(NetworkModel, InsertNodeStoresTheOffsetAsGiven)
{
    RecordingNetwork net;
    // InsertNode stores 0.3 unrounded and takes NewID 2, as the start node holds 1.
    TNodeItem& inserted = net.InsertNode(0, 7, 0.3f);
    EXPECT_EQ(inserted.Index(), 0);
    EXPECT_EQ(inserted.NewID(), 2);
    EXPECT_EQ(inserted.NodeY(), 7);
    EXPECT_EQ(inserted.Offset(), 0.3f);
    // AddNode rounds the same 0.3 to the half day 0.5.
    EXPECT_EQ(net.AddNode(9, 0.3f).Offset(), 0.5f);
}

TEST(NetworkModel, AssigningCollectionsCopiesTheirItems)
{
    RecordingNetwork source;
    AddNodes(source, 3);
    source.Nodes().Items(2)->SetNewID(9);
    // WorkSpec here is prior, next, duration, overlap, interval.
    AddWork(source, {1, 2, 2.0f, 0.5f, 1.0f}).SetCaption(QStringLiteral("砌墙"));
    AddWork(source, {2, 9, 3.0f});

    RecordingNetwork copy;
    copy.ResetCounts();
    // Assigning the nodes and works together causes one network recalculation. Node 2's earliest
    // time is 2 - 0.5 + 1 = 2.5 and node 9's is 2.5 + 3 = 5.5, the total checked below.
    copy.SetNodes(source.Nodes());
    copy.SetWorks(source.Works());
    EXPECT_EQ(NodeOrder(copy), NodeOrder(source));
    ASSERT_EQ(copy.Works().Count(), 2);
    const TWorkItem& first = *copy.Works().Items(0);
    EXPECT_EQ(first.Caption(), QStringLiteral("砌墙"));
    EXPECT_EQ(first.ParallelTime(), 0.5f);
    EXPECT_EQ(first.Diapause(), 1.0f);
    EXPECT_EQ(copy.networksRecalculated, 1);
    EXPECT_EQ(copy.GetTotalTime(), 5.5f);
}
