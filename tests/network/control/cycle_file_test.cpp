// Networks with a cycle, which only a damaged or foreign file can hold: once
// opened, saving and opening again keeps the node order, the times and the
// bytes, whatever order the file stored the nodes and works in.
#include "control_fixture.h"

#include "network/control/network_file.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace control_test;
using network::ReadNetwork;
using network::WriteNetwork;

namespace {

// The earliest and latest time of each node by NewID, then whether each
// work is critical.
std::vector<float> Schedule(const TVYRNetwork& net)
{
    std::map<int, std::pair<float, float>> byNewID;
    for (int i = 0; i < net.Nodes().Count(); ++i) {
        const TNodeItem* node = net.Nodes().Items(i);
        byNewID[node->NewID()] = {net.GetNodeEarliest(node), net.GetNodeLatest(node)};
    }
    std::vector<float> schedule;
    for (const auto& [id, times] : byNewID)
        schedule.insert(schedule.end(), {float(id), times.first, times.second});
    for (int w = 0; w < net.Works().Count(); ++w)
        schedule.push_back(net.IsKeyWork(*net.Works().Items(w)) ? 1.0f : 0.0f);
    return schedule;
}

// Opens the bytes and saves them again `rounds` times; every round must
// give the bytes, times and critical works of the first.
void ExpectSameAfterReopening(const QByteArray& saved, int rounds, const std::string& name)
{
    FakeWindowServices services;
    auto net = ReadNetwork(saved, services);
    const QByteArray first = WriteNetwork(*net);
    const std::vector<float> schedule = Schedule(*net);
    for (int round = 0; round < rounds; ++round) {
        net = ReadNetwork(WriteNetwork(*net), services);
        ASSERT_TRUE(WriteNetwork(*net) == first) << name << ", round " << round;
        ASSERT_EQ(Schedule(*net), schedule) << name << ", round " << round;
    }
}

} // namespace

// An isolated first node 1 and the cycle 4-2 (3 days), 2-3 (2.5 days, 0.5
// overlap, 1 day interval), 3-4 (0 days), with nodes on other rows and an
// offset. Were the cycle broken at another work on each open, every save
// would store another node order and other numbers.
TEST(CycleFile, ACycleOfThreeWorksIsSavedTheSameAfterEachOpen)
{
    Network net;
    AddNodes(net, 4);
    net.Nodes().Items(2)->SetNodeY(103);
    net.Nodes().Items(3)->SetNodeY(185);
    net.Nodes().Items(3)->SetOffset(1.5f);
    AddWork(net, 4, 2, 3.0f);
    TWorkItem& overlapping = AddWork(net, 2, 3, 2.5f);
    overlapping.SetParallelTime(0.5f);
    overlapping.SetDiapause(1.0f);
    AddWork(net, 3, 4, 0.0f);
    ExpectSameAfterReopening(WriteNetwork(net), 3, "three works");
}

// Random works among 3 to 8 nodes, most of them closing cycles, some with
// overlaps, intervals and offsets.
TEST(CycleFile, SmallNetworksWithCyclesAreSavedTheSameAfterEachOpen)
{
    std::mt19937 random(1404);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    int cyclic = 0;
    for (int n = 0; n < 1000; ++n) {
        Network net;
        const int nodes = 3 + pick(6);
        AddNodes(net, nodes);
        for (int i = 1; i < nodes; ++i) {
            net.Nodes().Items(i)->SetNodeY(101 + pick(3));
            if (pick(4) == 0)
                net.Nodes().Items(i)->SetOffset(0.5f * float(pick(5) - 2));
        }
        const int works = 2 + pick(2 * nodes);
        for (int w = 0; w < works; ++w) {
            const int prior = 1 + pick(nodes);
            const int next = 1 + (prior + pick(nodes - 1)) % nodes;
            TWorkItem& work = AddWork(net, prior, next, 0.5f * float(pick(7)));
            if (pick(3) == 0)
                work.SetParallelTime(0.5f * float(1 + pick(2)));
            if (pick(4) == 0)
                work.SetDiapause(1.0f);
        }
        bool cycle = false;
        for (int w = 0; w < net.Works().Count() && !cycle; ++w)
            cycle = !net.HasNoPathTo(net.Works().Items(w)->PriorNode(), net.Works().Items(w)->NextNode());
        cyclic += cycle;
        ExpectSameAfterReopening(WriteNetwork(net), 2, "network " + std::to_string(n));
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(cyclic, 500) << cyclic;
}
