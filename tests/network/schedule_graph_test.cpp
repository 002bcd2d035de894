// The schedule graph follows reorderings of nodes and works by patching its
// arrays instead of reading the items again. After every reordering, passed
// on as the recomputation passes it (a stretch of moved items, or a whole
// new order of which only a stretch differs), the graph and its lists by
// node index must hold what a graph read afresh from the same collections
// holds, and every item must know its new index.
#include "network/network_index.h"
#include "network/nodes.h"
#include "network/schedule_graph.h"
#include "network/works.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace network;

namespace {

using LinkRow = std::tuple<int, float, float, float>;

// Everything the passes read of a graph, by node and work index, so that
// graphs that number their slots and keys differently compare equal.
struct GraphView {
    std::vector<std::vector<LinkRow>> into, from;
    std::vector<std::vector<int>> fromWorks, intoByKey, fromByKey;
    std::vector<int> beforeLoop, fromBegin, owns;
    std::vector<std::tuple<int, int, float, float, float>> works;
    bool unique, forward;

    bool operator==(const GraphView&) const = default;
};

std::vector<LinkRow> Rows(std::span<const IndexedLinks::Link> links)
{
    std::vector<LinkRow> rows;
    for (const IndexedLinks::Link& link : links)
        rows.emplace_back(link.other, link.duration, link.overlap, link.interval);
    return rows;
}

GraphView View(const ScheduleGraph& graph)
{
    const IndexedLinks& links = graph.Links();
    GraphView view;
    for (int k = 0; k < links.NodeCount(); ++k) {
        view.into.push_back(Rows(links.Into(k)));
        view.from.push_back(Rows(links.From(k)));
        const auto works = links.FromWorks(k);
        view.fromWorks.emplace_back(works.begin(), works.end());
        view.beforeLoop.push_back(static_cast<int>(links.IntoBeforeLoop(k).size()));
        view.fromBegin.push_back(links.FromBegin(k));
        view.owns.push_back(links.OwnsFrom(k));
        const auto into = graph.Into(graph.SlotOfIndex(k));
        const auto from = graph.From(graph.SlotOfIndex(k));
        view.intoByKey.emplace_back(into.begin(), into.end());
        view.fromByKey.emplace_back(from.begin(), from.end());
    }
    const auto indexOf = [&](int slot) { return slot >= 0 ? graph.IndexOfSlot(slot) : -1; };
    for (int w = 0; w < static_cast<int>(graph.WorkCount()); ++w)
        view.works.emplace_back(indexOf(graph.PriorSlot(w)), indexOf(graph.NextSlot(w)), graph.Duration(w),
                                graph.Overlap(w), graph.Interval(w));
    view.unique = links.Unique();
    view.forward = links.Forward();
    // Where every work runs forward, the order within a list changes no
    // result and is not kept.
    if (view.forward)
        for (auto* lists : {&view.into, &view.from})
            for (auto& list : *lists)
                std::sort(list.begin(), list.end());
    if (view.forward)
        for (auto& list : view.fromWorks)
            std::sort(list.begin(), list.end());
    return view;
}

enum class Region { Middle, Head, Tail, Small, Whole };
enum class Shuffle { SwapPairs, Rotate, Reverse, Random };

// A new order of count items (new index -> old index) that moves the items
// of one region among themselves.
std::vector<int> NewOrder(int count, Region region, Shuffle shuffle, std::mt19937& random)
{
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    int begin = 0, end = count;
    switch (region) {
    case Region::Middle:
        begin = count / 3;
        end = 2 * count / 3;
        break;
    case Region::Head:
        end = 2 + pick(count - 1);
        break;
    case Region::Tail:
        begin = pick(count - 2);
        break;
    case Region::Small:
        begin = pick(count - 4);
        end = begin + 2 + pick(std::min(count / 8, count - begin - 2));
        break;
    case Region::Whole:
        break;
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const auto first = order.begin() + begin;
    const auto last = order.begin() + end;
    switch (shuffle) {
    case Shuffle::SwapPairs:
        for (auto it = first; it + 1 < last; it += 2)
            std::iter_swap(it, it + 1);
        break;
    case Shuffle::Rotate:
        std::rotate(first, first + 1 + pick(end - begin - 1), last);
        break;
    case Shuffle::Reverse:
        std::reverse(first, last);
        break;
    case Shuffle::Random:
        std::shuffle(first, last, random);
        break;
    }
    return order;
}

// The first index and the rest of an order from the first item it moves.
std::pair<int, std::span<const int>> Stretch(const std::vector<int>& order)
{
    int first = 0;
    while (first < static_cast<int>(order.size()) && order[static_cast<std::size_t>(first)] == first)
        ++first;
    return {first, std::span<const int>(order).subspan(static_cast<std::size_t>(first))};
}

} // namespace

TEST(ScheduleGraph, ReorderedGraphsMatchGraphsReadAfresh)
{
    struct Case {
        const char* name;
        bool forward; // every work runs from a lower to a higher node
        int worksPerNode;
    };
    for (const Case c : {Case{"forward", true, 2}, Case{"mixed", false, 3}, Case{"sparse", false, 1}}) {
        std::mt19937 random(77);
        const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
        const int nodeCount = 48;
        TNodes nodes(nullptr);
        TWorks works(nullptr);
        for (int i = 0; i < nodeCount; ++i)
            nodes.Add();
        // Mixed networks have works back, loops at one node and works
        // naming a missing node.
        for (int i = 0; i < nodeCount * c.worksPerNode; ++i) {
            TWorkItem& work = works.Add();
            const int a = 1 + pick(c.forward ? nodeCount - 1 : nodeCount);
            const int b = c.forward ? std::min(nodeCount, a + 1 + pick(4)) : 1 + pick(nodeCount + 2);
            work.SetPriorNode(a);
            work.SetNextNode(b);
            work.SetContinueTime(0.5f * float(pick(8)));
            work.SetParallelTime(0.5f * float(pick(3)));
            work.SetDiapause(0.5f * float(pick(3)));
        }
        NetworkIndex index;
        ScheduleGraph graph;
        index.Refresh(nodes, works);
        graph.Refresh(index, nodes, works);
        graph.Links();

        // On the forward network every second reordering of nodes undoes
        // the one before, so that works are reordered both while the order
        // within a list does not matter and after it began to matter again.
        std::vector<int> undo;
        int forwardSeen = 0;
        for (int step = 0; step < 240; ++step) {
            const bool ofNodes = step % 2 == 1;
            const bool whole = step % 4 >= 2;
            const auto region = static_cast<Region>(pick(5));
            const auto shuffle = static_cast<Shuffle>(pick(4));
            std::vector<int> order;
            if (ofNodes && !undo.empty()) {
                order.swap(undo);
            } else {
                order = NewOrder(ofNodes ? nodes.Count() : works.Count(), region, shuffle, random);
                if (ofNodes && c.forward) {
                    undo.resize(order.size());
                    for (std::size_t i = 0; i < order.size(); ++i)
                        undo[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
                }
            }
            const auto [first, stretch] = Stretch(order);
            // The ID of the item each index should hold afterwards.
            std::vector<int> ids;
            for (const int old : order)
                ids.push_back(ofNodes ? nodes.Items(old)->ID() : works.Items(old)->ID());
            if (ofNodes) {
                if (whole)
                    nodes.ReorderNodes(order);
                else
                    nodes.ReorderNodes(first, stretch);
                graph.NodesReordered(first, stretch, nodes);
            } else if (whole) {
                works.ReorderWorks(order);
                graph.WorksReordered(order, works);
            } else {
                works.ReorderWorks(first, stretch);
                graph.WorksReordered(first, stretch, works);
            }
            index.Refresh(nodes, works);
            graph.Refresh(index, nodes, works);

            const std::string where = std::string(c.name) + ", step " + std::to_string(step) + ", region "
                + std::to_string(static_cast<int>(region)) + ", shuffle " + std::to_string(static_cast<int>(shuffle));
            for (int i = 0; i < nodes.Count(); ++i)
                ASSERT_EQ(nodes.Items(i)->Index(), i) << where;
            for (int i = 0; i < works.Count(); ++i)
                ASSERT_EQ(works.Items(i)->Index(), i) << where;
            for (std::size_t i = 0; i < ids.size(); ++i)
                ASSERT_EQ(ofNodes ? nodes.Items(static_cast<int>(i))->ID() : works.Items(static_cast<int>(i))->ID(),
                          ids[i])
                    << where;
            NetworkIndex freshIndex;
            ScheduleGraph fresh;
            freshIndex.Refresh(nodes, works);
            fresh.Refresh(freshIndex, nodes, works);
            ASSERT_TRUE(View(graph) == View(fresh)) << where;
            forwardSeen += View(graph).forward;
        }
        EXPECT_EQ(forwardSeen > 0, c.forward) << c.name;
    }
}
