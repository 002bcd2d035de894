// Reach between nodes of equal earliest time on networks where some work
// ends at an earlier time than it starts (a falling work). A chain between
// two such nodes either stays at their time, and so inside their group, or
// runs through at least one falling work a -> b: then x reaches y exactly
// when x reaches or is a and b reaches or is y. The second kind is found
// with one bit per falling work, spread backwards from a and forwards from
// b, which answers it for every pair at once. Every node on such a chain
// has a time between the lowest end and the highest start of the falling
// works (from a member the times rise up to the first falling work and
// from the end of the last one up to the other member), so without ranks
// the bits are spread only there.
//
// Given ranks (an order in which every work runs forward), the bits are
// spread over every node in one sweep each way, and then depend only on the
// links and on which works fall: they are kept by the nodes' slots in the
// schedule graph, which nodes keep while they move, until the links or the
// falling works change.
#pragma once

#include "network/indexed_links.h"
#include "network/schedule_graph.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace network {

// Keeps its arrays between calls, so that a recomputation does not ask the
// system for fresh memory each time.
class ReachThroughFalls {
public:
    // Finds the falling works for the earliest times (by node index) and
    // what the questions below need. uniqueNodes: every node is the only one
    // of its NewID, so that the leaving lists hold exactly the entering
    // lists' links. groups: [begin, end) ranges of order, each holding the
    // node indices of one earliest time. ranked gives the node indices in an
    // order in which every work runs forward, or empty when there is none;
    // it is asked only when the bits are spread anew. fallsInto: by slot,
    // whether some work entering the node falls (1, else 0), where known for
    // these times, so that only those nodes' lists are read; else empty.
    // The answers hold until the next call, while the graph keeps its node
    // order.
    void Prepare(const ScheduleGraph& graph, bool uniqueNodes, std::span<const float> earliest,
                 std::span<const int> order, std::span<const std::pair<std::size_t, std::size_t>> groups,
                 const std::function<std::span<const int>()>& ranked, std::span<const char> fallsInto = {});
    // For two members of a group of two: whether from reaches to along the
    // works.
    bool Reaches(int from, int to) const;
    // For the members of a group in their current order, positionOf giving
    // each one's place among them by node index (-1 outside the group):
    // whether no member reaches a member before it.
    bool NoneReachesEarlier(std::span<const int> members, std::span<const int> positionOf) const;
    // For each member the places of the other members that reach it, each
    // once. Valid until the next call.
    const std::vector<std::vector<int>>& GroupReach(std::span<const int> members, std::span<const int> positionOf);
    // Spreads the bits anew at the next call.
    void Forget() { m_kept = false; }

private:
    // The members that reach a group member along works between members,
    // by a walk back from it that stays in the group (inGroup by node
    // index), into reachedBy.
    template <typename InGroup>
    void WalkInGroup(int member, InGroup inGroup, std::vector<int>& reachedBy);
    void FindInGroups(std::span<const int> order, std::span<const std::pair<std::size_t, std::size_t>> groups);
    void ReverseLinks();
    template <typename EachNext>
    void Spread(std::vector<std::uint64_t>& bits, bool towardsEnd, std::span<const int> ranked, EachNext eachNext);
    // Spreads the bits of the falling works from first on (at most 64).
    void SpreadChunk(std::size_t first, bool uniqueNodes, std::span<const float> earliest, float lowest,
                     float highest, std::span<const int> ranked);
    template <typename ListOf, typename BitsOf>
    void AddGroupThroughFalls(std::span<const int> members, ListOf listOf, BitsOf bitsOf);
    std::uint32_t NextStamp();
    // The bits of a chunk of falling works at a node: those whose start it
    // reaches, and those whose end reaches it.
    std::uint64_t ReachesAt(std::size_t chunk, int index) const
    {
        return m_reachesBySlot[chunk * m_seen.size() + static_cast<std::size_t>(SlotOf(index))];
    }
    std::uint64_t ReachedAt(std::size_t chunk, int index) const
    {
        return m_reachedBySlot[chunk * m_seen.size() + static_cast<std::size_t>(SlotOf(index))];
    }
    int SlotOf(int index) const { return m_graph->SlotOfIndex(index); }
    bool DirectlyReaches(int from, int to) const;

    const ScheduleGraph* m_graph = nullptr;
    const IndexedLinks* m_links = nullptr;
    // Past this many words of bits per node, every group's lists are found
    // at once, 64 falling works at a time, instead of keeping the bits.
    static constexpr std::size_t kMaxChunks = 8;
    bool m_listsFound = false;
    // The group of each node (-1 outside every group).
    std::vector<int> m_groupOf;
    // The falling works as (start, end) node indices, and as slots sorted.
    std::vector<std::pair<int, int>> m_falls;
    std::vector<std::pair<int, int>> m_fallSlots;
    // Where the leaving lists cannot be used: the links by start node.
    std::vector<int> m_outStart, m_out;
    // Scratch by node index for one chunk of falling works.
    std::vector<std::uint64_t> m_reachesFall, m_reachedFromFall;
    // The bits of every chunk by slot (chunk * nodes + slot), and what they
    // were spread for.
    std::vector<std::uint64_t> m_reachesBySlot, m_reachedBySlot;
    std::size_t m_chunks = 0;
    bool m_kept = false;
    std::uint64_t m_keptEpoch = 0;
    bool m_keptUnique = false;
    std::vector<std::pair<int, int>> m_keptFalls;
    std::vector<int> m_pending;
    std::vector<char> m_queued;
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_stamp = 0;
    std::vector<int> m_holders[64];
    // Every group's lists by node index, where found at once.
    std::vector<std::vector<int>> m_reachedBy;
    std::vector<std::vector<int>> m_groupReach;
};

} // namespace network
