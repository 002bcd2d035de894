#include "network/indexed_links.h"

#include "network/moved_stretch.h"
#include "network/schedule_graph.h"

#include <algorithm>
#include <utility>

namespace network {

namespace {

void Place(std::vector<int>& places, int work, int place)
{
    int& p = places[static_cast<std::size_t>(work)];
    p = p == -1 ? place : -2;
}

} // namespace

void IndexedLinks::Build(const ScheduleGraph& graph)
{
    const std::size_t count = graph.NodeCount();
    const std::size_t works = graph.WorkCount();
    m_intoStart.resize(count + 1);
    m_fromStart.resize(count + 1);
    m_intoLoop.resize(count);
    m_ownsFrom.resize(count);
    m_into.clear();
    m_from.clear();
    m_intoWork.clear();
    m_fromWork.clear();
    m_intoPlace.assign(works, -1);
    m_fromPlace.assign(works, -1);
    m_forward = m_unique = m_listsSorted = true;
    m_backward = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int slot = graph.SlotOfIndex(static_cast<int>(k));
        m_intoStart[k] = static_cast<int>(m_into.size());
        m_intoLoop[k] = -1;
        for (const int work : graph.Into(slot)) {
            const int start = graph.PriorSlot(work);
            if (start == slot && m_intoLoop[k] < 0) {
                m_intoLoop[k] = static_cast<int>(m_into.size());
            }
            Place(m_intoPlace, work, static_cast<int>(m_into.size()));
            m_intoWork.push_back(work);
            m_into.push_back({start >= 0 ? graph.IndexOfSlot(start) : -1, graph.Duration(work), graph.Overlap(work),
                              graph.Interval(work)});
        }
        if (m_intoLoop[k] < 0)
            m_intoLoop[k] = static_cast<int>(m_into.size());
        m_fromStart[k] = static_cast<int>(m_from.size());
        m_ownsFrom[k] = graph.OwnsKey(slot);
        m_unique = m_unique && m_ownsFrom[k];
        m_forward = m_forward && m_unique;
        for (const int work : graph.From(slot)) {
            const int end = graph.NextSlot(work);
            const bool backward = end >= 0 && graph.IndexOfSlot(end) <= static_cast<int>(k);
            m_backward += backward;
            m_forward = m_forward && !backward;
            Place(m_fromPlace, work, static_cast<int>(m_from.size()));
            m_fromWork.push_back(work);
            m_from.push_back(
                {end >= 0 ? graph.IndexOfSlot(end) : -1, graph.Duration(work), graph.Overlap(work), graph.Interval(work)});
        }
    }
    m_intoStart[count] = static_cast<int>(m_into.size());
    m_fromStart[count] = static_cast<int>(m_from.size());
}

bool IndexedLinks::SetValues(int work, float duration, float overlap, float interval)
{
    const auto w = static_cast<std::size_t>(work);
    if (w >= m_intoPlace.size() || m_intoPlace[w] == -2 || m_fromPlace[w] == -2)
        return false;
    for (auto [places, links] : {std::pair{&m_intoPlace, &m_into}, std::pair{&m_fromPlace, &m_from}}) {
        const int place = (*places)[w];
        if (place >= 0) {
            Link& link = (*links)[static_cast<std::size_t>(place)];
            link.duration = duration;
            link.overlap = overlap;
            link.interval = interval;
        }
    }
    return true;
}

bool IndexedLinks::NodesReordered(int first, std::span<const int> stretch)
{
    if (!m_unique || static_cast<std::size_t>(first) + stretch.size() > m_ownsFrom.size())
        return false;
    const int last = first + static_cast<int>(stretch.size());
    m_newIndex.resize(m_ownsFrom.size());
    for (std::size_t i = 0; i < stretch.size(); ++i)
        m_newIndex[static_cast<std::size_t>(stretch[i])] = first + static_cast<int>(i);
    // The nodes of the stretch hold the same lists between them, so the
    // lists are copied in their new order over the same part of the arrays;
    // a list keeps its order. Each work is listed once at most on each side,
    // so its places are written as it is copied. A work whose other end
    // stays in place is listed there at a place that does not move, where it
    // takes the new index of this end.
    int backwardBefore = 0, backwardAfter = 0;
    const auto size = static_cast<unsigned>(stretch.size());
    const auto move = [&](std::vector<int>& start, std::vector<Link>& links, std::vector<int>& works,
                          std::vector<int>& places, std::vector<int>* loop, std::vector<Link>& otherLinks,
                          const std::vector<int>& otherPlaces) {
        const bool leaving = loop == nullptr;
        const int begin = start[static_cast<std::size_t>(first)];
        const int end = start[static_cast<std::size_t>(last)];
        // The stretch's part of the arrays as it was, read in the new order.
        m_newStart.assign(start.begin() + first, start.begin() + last + 1);
        if (loop)
            m_newLoop.assign(loop->begin() + first, loop->begin() + last);
        m_newLinks.assign(links.begin() + begin, links.begin() + end);
        m_newWorks.assign(works.begin() + begin, works.begin() + end);
        int next = begin;
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            const auto old = static_cast<std::size_t>(stretch[i] - first);
            const int index = first + static_cast<int>(i);
            start[static_cast<std::size_t>(index)] = next;
            if (loop)
                (*loop)[static_cast<std::size_t>(index)] = next + (m_newLoop[old] - m_newStart[old]);
            for (int p = m_newStart[old]; p < m_newStart[old + 1]; ++p, ++next) {
                const auto q = static_cast<std::size_t>(p - begin);
                Link link = m_newLinks[q];
                const int work = m_newWorks[q];
                if (static_cast<unsigned>(link.other - first) < size) {
                    const int to = m_newIndex[static_cast<std::size_t>(link.other)];
                    if (leaving) {
                        backwardBefore += link.other <= static_cast<int>(old) + first;
                        backwardAfter += to <= index;
                    }
                    link.other = to;
                } else if (link.other >= 0) {
                    otherLinks[static_cast<std::size_t>(otherPlaces[static_cast<std::size_t>(work)])].other = index;
                }
                links[static_cast<std::size_t>(next)] = link;
                works[static_cast<std::size_t>(next)] = work;
                places[static_cast<std::size_t>(work)] = next;
            }
        }
    };
    move(m_intoStart, m_into, m_intoWork, m_intoPlace, &m_intoLoop, m_from, m_fromPlace);
    move(m_fromStart, m_from, m_fromWork, m_fromPlace, nullptr, m_into, m_intoPlace);
    // Only works between two moved nodes can change direction. Once some
    // work runs back, the order within a list matters again.
    m_backward += backwardAfter - backwardBefore;
    m_forward = m_backward == 0;
    if (!m_forward && !m_listsSorted) {
        SortAllLists();
        m_listsSorted = true;
    }
    return true;
}

bool IndexedLinks::WorksReordered(std::span<const int> order)
{
    const MovedStretch moved(order);
    return WorksReordered(moved.first, moved.stretch);
}

void IndexedLinks::SortList(bool into, std::size_t k)
{
    const std::vector<int>& start = into ? m_intoStart : m_fromStart;
    std::vector<Link>& links = into ? m_into : m_from;
    std::vector<int>& works = into ? m_intoWork : m_fromWork;
    std::vector<int>& places = into ? m_intoPlace : m_fromPlace;
    m_sorting.clear();
    for (int p = start[k]; p < start[k + 1]; ++p)
        m_sorting.emplace_back(works[static_cast<std::size_t>(p)], links[static_cast<std::size_t>(p)]);
    std::sort(m_sorting.begin(), m_sorting.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t j = 0; j < m_sorting.size(); ++j) {
        const auto p = static_cast<std::size_t>(start[k]) + j;
        works[p] = m_sorting[j].first;
        links[p] = m_sorting[j].second;
        places[static_cast<std::size_t>(m_sorting[j].first)] = static_cast<int>(p);
    }
    if (into)
        FindLoop(k);
}

void IndexedLinks::FindLoop(std::size_t k)
{
    int p = m_intoStart[k];
    while (p < m_intoStart[k + 1] && m_into[static_cast<std::size_t>(p)].other != static_cast<int>(k))
        ++p;
    m_intoLoop[k] = p;
}

bool IndexedLinks::WorksReordered(int first, std::span<const int> stretch)
{
    if (!m_unique)
        return false;
    // The moved works take their new indices where they are listed; every
    // link keeps its place.
    for (auto [places, works] : {std::pair{&m_intoPlace, &m_intoWork}, std::pair{&m_fromPlace, &m_fromWork}}) {
        m_newStart.resize(stretch.size());
        for (std::size_t i = 0; i < stretch.size(); ++i)
            m_newStart[i] = (*places)[static_cast<std::size_t>(stretch[i])];
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            const int place = m_newStart[i];
            (*places)[static_cast<std::size_t>(first) + i] = place;
            if (place >= 0)
                (*works)[static_cast<std::size_t>(place)] = first + static_cast<int>(i);
        }
    }
    if (m_forward) {
        m_listsSorted = false;
        return true;
    }
    // Where the order within a list matters, each list holding a moved work
    // takes the new order of its works again. The moved works keep the
    // range of indices they had, so a moved work still follows every other
    // work of its list that it followed before, and a list is out of order
    // only where a moved work follows another moved one of a larger index.
    for (const bool into : {true, false}) {
        const std::vector<int>& start = into ? m_intoStart : m_fromStart;
        const std::vector<int>& works = into ? m_intoWork : m_fromWork;
        const std::vector<int>& places = into ? m_intoPlace : m_fromPlace;
        // A work listed on both sides names at each the node of the other.
        const std::vector<int>& otherPlaces = into ? m_fromPlace : m_intoPlace;
        const std::vector<Link>& otherLinks = into ? m_from : m_into;
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            const std::size_t w = static_cast<std::size_t>(first) + i;
            const int place = places[w];
            if (place <= 0 || works[static_cast<std::size_t>(place) - 1] < static_cast<int>(w))
                continue;
            const int otherPlace = otherPlaces[w];
            const auto k = static_cast<std::size_t>(
                otherPlace >= 0 ? otherLinks[static_cast<std::size_t>(otherPlace)].other
                                : std::upper_bound(start.begin(), start.end(), place) - start.begin() - 1);
            if (place != start[k])
                SortList(into, k);
        }
    }
    return true;
}

void IndexedLinks::SortAllLists()
{
    // Each list whose works no longer ascend takes their new order: a
    // descent between two neighbouring links of one list shows one. The
    // lists are scanned one by one, without a branch per link, as the
    // descents between lists follow no pattern.
    for (const bool into : {true, false}) {
        const std::vector<int>& start = into ? m_intoStart : m_fromStart;
        const std::vector<int>& works = into ? m_intoWork : m_fromWork;
        for (std::size_t k = 0; k + 1 < start.size(); ++k) {
            bool descends = false;
            for (auto p = static_cast<std::size_t>(start[k]) + 1; p < static_cast<std::size_t>(start[k + 1]); ++p)
                descends |= works[p - 1] >= works[p];
            if (descends)
                SortList(into, k);
        }
    }
}

} // namespace network
