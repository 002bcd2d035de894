/*
 * Keeps the graph's arrays in step with the node and work collections by comparing the revisions
 * recorded at the last Refresh with the collections' current ones. Refresh chooses the cheapest
 * update: a full Build when the structure changed, slots read back when nodes moved, offsets when
 * node values changed, and per-work rows either replayed from the changed works or read again.
 * Each node takes slot = index at Build and keeps it; m_slotOfIndex and m_indexOfSlot stay inverse
 * maps. The lists by key and the IndexedLinks are rebuilt lazily when next asked for, unless a
 * reorder or value update could be applied to them in place. NodesReordered and WorksReordered
 * store the new order revisions, so the next Refresh does not read the order again.
 */
#include "network/schedule_graph.h"

#include "network/moved_stretch.h"
#include "network/network_index.h"
#include "network/node_item.h"
#include "network/nodes.h"
#include "network/work_item.h"
#include "network/works.h"

#include <algorithm>

namespace network {

void ScheduleGraph::Refresh(const NetworkIndex& index, const TNodes& nodes, TWorks& works)
{
    // With repeated NewIDs, which node owns a key depends on node order, so a move of nodes also
    // forces a rebuild.
    const bool structureKept = m_built && m_nodesStructure == nodes.StructureRevision()
        && m_worksStructure == works.StructureRevision()
        && (!m_duplicateNewIDs || m_nodesOrder == nodes.OrderRevision());
    if (!structureKept) {
        m_linksValid = false;
        Build(index, nodes, works);
        // ReadWorks has already read every value, so the changes collected so far are taken here
        // without being logged.
        works.TakeChangedValues(m_changed);
        Record(nodes, works);
        return;
    }
    if (m_nodesOrder != nodes.OrderRevision()) {
        // Nodes moved by someone else: read back where each slot went.
        m_linksValid = false;
        // Each item carries its own slot, so both maps are rewritten from the items.
        for (int i = 0; i < nodes.Count(); ++i) {
            const int slot = nodes.Items(i)->m_slot;
            m_slotOfIndex[static_cast<std::size_t>(i)] = slot;
            m_indexOfSlot[static_cast<std::size_t>(slot)] = i;
        }
    }
    if (m_nodesValues != nodes.ValueRevision())
        ReadOffsets(nodes);
    if (m_worksOrder != works.OrderRevision()) {
        m_linksValid = false;
        ReadWorks(works);
        m_listsValid = false;
        works.TakeChangedValues(m_changed);
    } else if (m_worksValues != works.ValueRevision()) {
        // When the collection names the changed works, only their rows are updated; otherwise
        // every work is read again.
        if (works.TakeChangedValues(m_changed)) {
            // With 1000 works, 1000 logged changes and 70 new ones, 1070 > 1064: the log is
            // cleared and a new epoch begins, so readers start over.
            if (m_valueChanges.size() + m_changed.size() > m_works.size() + 64) {
                // A log longer than the works would cost more to replay
                // than a whole pass.
                m_valueChanges.clear();
                ++m_changeEpoch;
            }
            for (const TWorkItem* work : m_changed) {
                WorkRow& row = m_works[static_cast<std::size_t>(work->Index())];
                m_valueChanges.push_back({row.priorSlot, row.nextSlot});
                // Only a change in interval less overlap moves the gap revision: interval 5
                // overlap 2 becoming interval 6 overlap 3 keeps the gap 3 and bumps nothing.
                if (work->Diapause() - work->ParallelTime() != row.interval - row.overlap)
                    ++m_gapRevision;
                row.duration = work->ContinueTime();
                row.overlap = work->ParallelTime();
                row.interval = work->Diapause();
                // Once the links are invalid, the short-circuit skips SetValues; they stay valid
                // only if every update is applied in place.
                m_linksValid = m_linksValid && m_links.SetValues(work->Index(), row.duration, row.overlap, row.interval);
            }
        } else {
            m_linksValid = false;
            ReadWorks(works);
        }
    }
    Record(nodes, works);
}

void ScheduleGraph::Record(const TNodes& nodes, const TWorks& works)
{
    m_built = true;
    m_nodesStructure = nodes.StructureRevision();
    m_nodesOrder = nodes.OrderRevision();
    m_nodesValues = nodes.ValueRevision();
    m_worksStructure = works.StructureRevision();
    m_worksOrder = works.OrderRevision();
    m_worksValues = works.ValueRevision();
}

void ScheduleGraph::ReadOffsets(const TNodes& nodes)
{
    m_nodeOffset.resize(static_cast<std::size_t>(nodes.Count()));
    for (int i = 0; i < nodes.Count(); ++i) {
        const TNodeItem* node = nodes.Items(i);
        // Offsets are stored by slot, not by index, so they survive node moves.
        m_nodeOffset[static_cast<std::size_t>(node->m_slot)] = node->Offset();
    }
    // With no nodes, all_of returns true without calling front.
    m_offsetsEqual = std::all_of(m_nodeOffset.begin(), m_nodeOffset.end(),
                                 [&](float offset) { return offset == m_nodeOffset.front(); });
}

void ScheduleGraph::Build(const NetworkIndex& index, const TNodes& nodes, const TWorks& works)
{
    const auto count = static_cast<std::size_t>(nodes.Count());
    m_duplicateNewIDs = index.HasDuplicateNewIDs();
    m_slotOfIndex.resize(count);
    m_indexOfSlot.resize(count);
    m_keyOfSlot.resize(count);
    m_slotOfKey.assign(static_cast<std::size_t>(index.KeyCount()), -1);
    // A build resets every slot to the node's current index.
    for (std::size_t i = 0; i < count; ++i) {
        TNodeItem* node = nodes.Items(static_cast<int>(i));
        node->m_slot = static_cast<int>(i);
        m_slotOfIndex[i] = m_indexOfSlot[i] = static_cast<int>(i);
        m_keyOfSlot[i] = NetworkIndex::KeyOf(*node);
    }
    // Keys with no node keep -1.
    for (int key = 0; key < index.KeyCount(); ++key)
        if (const TNodeItem* node = index.NodeOfKey(key))
            m_slotOfKey[static_cast<std::size_t>(key)] = node->m_slot;
    ReadOffsets(nodes);
    ReadWorks(works);
    m_listsValid = false;
}

void ScheduleGraph::ReadWorks(const TWorks& works)
{
    // Every value may differ after a bulk read, so the gap revision moves and a new change epoch
    // begins.
    ++m_gapRevision;
    m_valueChanges.clear();
    ++m_changeEpoch;
    m_works.resize(static_cast<std::size_t>(works.Count()));
    for (std::size_t w = 0; w < m_works.size(); ++w) {
        const TWorkItem& work = *works.Items(static_cast<int>(w));
        WorkRow& row = m_works[w];
        row.priorKey = NetworkIndex::PriorKey(work);
        row.nextKey = NetworkIndex::NextKey(work);
        // A key with no node gives slot -1 here.
        row.priorSlot = m_slotOfKey[static_cast<std::size_t>(row.priorKey)];
        row.nextSlot = m_slotOfKey[static_cast<std::size_t>(row.nextKey)];
        row.duration = work.ContinueTime();
        row.overlap = work.ParallelTime();
        row.interval = work.Diapause();
    }
}

void ScheduleGraph::BuildLists() const
{
    m_listsValid = true;
    const std::size_t keys = m_slotOfKey.size();
    const std::size_t works = m_works.size();
    // Counting sort: counts land one place past their key, then prefix sums give each key's start.
    // Three keys, work nextKeys [2,0,2]: counts [0,1,0,2], starts [0,1,1,3], into [1,0,2]. Works
    // are placed in index order, so each list is ascending.
    m_intoStart.assign(keys + 1, 0);
    m_fromStart.assign(keys + 1, 0);
    for (const WorkRow& row : m_works) {
        ++m_intoStart[static_cast<std::size_t>(row.nextKey) + 1];
        ++m_fromStart[static_cast<std::size_t>(row.priorKey) + 1];
    }
    for (std::size_t k = 0; k < keys; ++k) {
        m_intoStart[k + 1] += m_intoStart[k];
        m_fromStart[k + 1] += m_fromStart[k];
    }
    m_into.resize(works);
    m_from.resize(works);
    std::vector<int> intoFill(m_intoStart.begin(), m_intoStart.end() - 1);
    std::vector<int> fromFill(m_fromStart.begin(), m_fromStart.end() - 1);
    for (std::size_t w = 0; w < works; ++w) {
        const WorkRow& row = m_works[w];
        m_into[static_cast<std::size_t>(intoFill[static_cast<std::size_t>(row.nextKey)]++)] = static_cast<int>(w);
        m_from[static_cast<std::size_t>(fromFill[static_cast<std::size_t>(row.priorKey)]++)] = static_cast<int>(w);
    }
}

const IndexedLinks& ScheduleGraph::Links() const
{
    if (!m_linksValid) {
        m_links.Build(*this);
        m_linksValid = true;
    }
    return m_links;
}

void ScheduleGraph::NodesReordered(int first, std::span<const int> stretch, const TNodes& nodes)
{
    // The links survive only if IndexedLinks can apply the same move itself.
    m_linksValid = m_linksValid && m_built && !m_duplicateNewIDs && m_links.NodesReordered(first, stretch);
    if (m_duplicateNewIDs || !m_built) {
        // Which of two equal NewIDs comes first may have changed.
        m_built = false;
        return;
    }
    // The stretch holds old indices inside the range being overwritten, so the old slots are
    // copied first. With first 2 and stretch [3,2], index 2 must get old index 3's slot before
    // index 3 is rewritten.
    m_previousSlots.resize(stretch.size());
    for (std::size_t i = 0; i < stretch.size(); ++i)
        m_previousSlots[i] = m_slotOfIndex[static_cast<std::size_t>(stretch[i])];
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        const int slot = m_previousSlots[i];
        const auto index = static_cast<std::size_t>(first) + i;
        m_slotOfIndex[index] = slot;
        m_indexOfSlot[static_cast<std::size_t>(slot)] = static_cast<int>(index);
    }
    m_nodesOrder = nodes.OrderRevision();
}

void ScheduleGraph::WorksReordered(std::span<const int> order, const TWorks& works)
{
    const MovedStretch moved(order);
    WorksReordered(moved.first, moved.stretch, works);
}

void ScheduleGraph::WorksReordered(int first, std::span<const int> stretch, const TWorks& works)
{
    // An unbuilt graph is built whole at the next Refresh anyway.
    if (!m_built)
        return;
    ReorderStretch(m_works, first, stretch, m_reorderedWorks);
    m_linksValid = m_linksValid && m_links.WorksReordered(first, stretch);
    m_worksOrder = works.OrderRevision();
    if (!m_listsValid)
        return;
    // With 100 works, 25 moved is enough to drop the lists and count them out again.
    if (stretch.size() * 4 >= m_works.size()) {
        // Lists renumbered work by work cost more than counting them out
        // again once many works moved.
        m_listsValid = false;
        return;
    }
    // The lists holding a moved work take its new index and stay ascending.
    const int last = first + static_cast<int>(stretch.size());
    m_newWorkIndex.resize(stretch.size());
    for (std::size_t i = 0; i < stretch.size(); ++i)
        m_newWorkIndex[static_cast<std::size_t>(stretch[i] - first)] = first + static_cast<int>(i);
    m_keyMark.resize(m_slotOfKey.size(), 0);
    for (const bool into : {true, false}) {
        // When the mark wraps to zero, stale marks could match, so all are cleared.
        if (++m_mark == 0) {
            std::fill(m_keyMark.begin(), m_keyMark.end(), 0);
            m_mark = 1;
        }
        std::vector<int>& items = into ? m_into : m_from;
        const std::vector<int>& starts = into ? m_intoStart : m_fromStart;
        for (const WorkRow& row : m_reorderedWorks) {
            const auto key = static_cast<std::size_t>(into ? row.nextKey : row.priorKey);
            // Each key's list is renumbered once per direction; the mark skips keys already done.
            if (m_keyMark[key] == m_mark)
                continue;
            m_keyMark[key] = m_mark;
            const auto begin = items.begin() + starts[key];
            const auto end = items.begin() + starts[key + 1];
            for (auto it = begin; it != end; ++it)
                if (*it >= first && *it < last)
                    *it = m_newWorkIndex[static_cast<std::size_t>(*it - first)];
            // Renumbering can break the ascending order, which is restored only when needed.
            if (!std::is_sorted(begin, end))
                std::sort(begin, end);
        }
    }
}

} // namespace network
