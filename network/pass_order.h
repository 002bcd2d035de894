// A topological order of the nodes for the passes of the schedule on
// networks where some work runs against the node order (its end node falls
// back in time): every work between two nodes runs from a lower to a higher
// rank. Nodes are held by their slot in the schedule graph, which they keep
// while the node order changes, so the ranks hold until the links change.
#pragma once

#include <cstddef>
#include <vector>

namespace network {

class ScheduleGraph;

class PassOrder {
public:
    // Ranks the nodes of the graph, the first node first. False (and no
    // ranks) when some node cannot be ranked: a cycle, a work from a node
    // to itself or a work entering the first node, where the schedule's
    // walks depend on where they enter; also where a NewID names several
    // nodes, which the graph's lists by NewID do not tell apart.
    bool Build(const ScheduleGraph& graph, int firstSlot);
    std::size_t Count() const { return m_slotAt.size(); }
    int SlotAt(int rank) const { return m_slotAt[static_cast<std::size_t>(rank)]; }
    int RankOf(int slot) const { return m_rankOf[static_cast<std::size_t>(slot)]; }

private:
    std::vector<int> m_slotAt, m_rankOf;
    std::vector<int> m_waiting; // per slot: entering works of unranked start nodes
};

} // namespace network
