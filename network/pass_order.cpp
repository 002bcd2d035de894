/*
 * Builds a topological ranking of the schedule graph's slots by repeatedly ranking nodes whose
 * entering works all start at ranked nodes, with the first slot forced to rank 0. m_slotAt is both
 * the result and the work queue. m_waiting counts, per slot, the entering works not yet released.
 */
#include "network/pass_order.h"

#include "network/schedule_graph.h"

namespace network {

bool PassOrder::Build(const ScheduleGraph& graph, int firstSlot)
{
    const std::size_t count = graph.NodeCount();
    m_slotAt.clear();
    m_rankOf.assign(count, -1);
    m_waiting.assign(count, 0);
    for (std::size_t slot = 0; slot < count; ++slot) {
        // A slot the graph does not own as a key makes the whole order fail.
        if (!graph.OwnsKey(static_cast<int>(slot)))
            return false;
        for (const int work : graph.Into(static_cast<int>(slot)))
            m_waiting[slot] += graph.PriorSlot(work) >= 0;
    }
    if (count == 0 || m_waiting[static_cast<std::size_t>(firstSlot)] != 0)
        return false;
    // The nodes without entering works, the first node first, then every
    // node once the start nodes of all its entering works are ranked.
    m_slotAt.reserve(count);
    m_slotAt.push_back(firstSlot);
    for (std::size_t slot = 0; slot < count; ++slot)
        if (m_waiting[slot] == 0 && static_cast<int>(slot) != firstSlot)
            m_slotAt.push_back(static_cast<int>(slot));
    // Each ranked slot releases the end of every leaving work; a count reaching 0 appends that end
    // slot to the queue.
    for (std::size_t r = 0; r < m_slotAt.size(); ++r) {
        const int slot = m_slotAt[r];
        m_rankOf[static_cast<std::size_t>(slot)] = static_cast<int>(r);
        for (const int work : graph.From(slot)) {
            const int end = graph.NextSlot(work);
            if (end >= 0 && --m_waiting[static_cast<std::size_t>(end)] == 0)
                m_slotAt.push_back(end);
        }
    }
    // Fewer ranked slots than nodes means some were never released, as on a cycle; the partial
    // order is discarded.
    if (m_slotAt.size() == count)
        return true;
    m_slotAt.clear();
    return false;
}

} // namespace network
