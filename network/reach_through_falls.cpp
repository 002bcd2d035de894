/*
 * Answers which nodes reach which others in a schedule graph when some works fall, that is, enter
 * a node whose earliest time lies before that of their start node. Prepare finds the falling works
 * and then takes one of two forms. Up to kMaxChunks chunks of 64 falls, it keeps two bit words per
 * slot and chunk: the falls whose start each node reaches, and the falls whose end reaches it.
 * Past that limit it builds explicit reached-by lists for every group member. Reaches,
 * NoneReachesEarlier and GroupReach read whichever form Prepare chose, so Prepare must run first
 * for the same graph, order and groups.
 */
#include "network/reach_through_falls.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace network {

std::uint32_t ReachThroughFalls::NextStamp()
{
    // Stamps mark m_seen entries for one walk, so no clearing is needed between walks. When the
    // counter would wrap, the marks are zeroed and counting restarts at 1, so 0 always means
    // unseen.
    if (m_stamp == 0xFFFFFFFFu) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 0;
    }
    return ++m_stamp;
}

template <typename InGroup>
void ReachThroughFalls::WalkInGroup(int member, InGroup inGroup, std::vector<int>& reachedBy)
{
    const std::uint32_t stamp = NextStamp();
    m_seen[static_cast<std::size_t>(member)] = stamp;
    // Depth-first walk backwards along entering links, staying inside the group. Every node
    // reached is one that reaches member, and it is appended once; member itself never is.
    m_pending.assign(1, member);
    while (!m_pending.empty()) {
        const int node = m_pending.back();
        m_pending.pop_back();
        for (const IndexedLinks::Link& link : m_links->Into(node)) {
            if (link.other < 0)
                continue;
            const auto start = static_cast<std::size_t>(link.other);
            if (!inGroup(link.other) || m_seen[start] == stamp)
                continue;
            m_seen[start] = stamp;
            reachedBy.push_back(link.other);
            m_pending.push_back(link.other);
        }
    }
}

void ReachThroughFalls::FindInGroups(std::span<const int> order,
                                     std::span<const std::pair<std::size_t, std::size_t>> groups)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Groups are half-open ranges of positions in order, and m_groupOf tells which group a
        // node belongs to.
        const auto inGroup = [&](int node) { return m_groupOf[static_cast<std::size_t>(node)] == static_cast<int>(g); };
        for (std::size_t m = groups[g].first; m < groups[g].second; ++m)
            WalkInGroup(order[m], inGroup, m_reachedBy[static_cast<std::size_t>(order[m])]);
    }
}

// The links by start node, from the entering lists, in their order.
void ReachThroughFalls::ReverseLinks()
{
    const IndexedLinks& links = *m_links;
    const auto count = static_cast<std::size_t>(links.NodeCount());
    // Counting sort into compressed lists: first the number of leaving links per start node at
    // place start+1, then prefix sums give each node's first place. Example: starts 0, 0 and 2
    // over three nodes give 0,2,0,1, then offsets 0,2,2,3.
    m_outStart.assign(count + 1, 0);
    for (std::size_t v = 0; v < count; ++v)
        for (const IndexedLinks::Link& link : links.Into(static_cast<int>(v)))
            if (link.other >= 0)
                ++m_outStart[static_cast<std::size_t>(link.other) + 1];
    for (std::size_t i = 0; i < count; ++i)
        m_outStart[i + 1] += m_outStart[i];
    m_out.resize(static_cast<std::size_t>(m_outStart[count]));
    // m_pending is reused as the per-start write cursor, beginning at each offset.
    m_pending.assign(m_outStart.begin(), m_outStart.end() - 1);
    for (std::size_t v = 0; v < count; ++v)
        for (const IndexedLinks::Link& link : links.Into(static_cast<int>(v)))
            if (link.other >= 0)
                m_out[static_cast<std::size_t>(m_pending[static_cast<std::size_t>(link.other)]++)]
                    = static_cast<int>(v);
}

// Spreads the bits along the links (eachNext(v, f) calls f for every node v
// passes its bits on to) until nothing changes. In the ranked order every
// link runs the way of the sweep (towards the end for the leaving links,
// towards the start for the entering ones), so one sweep does it. Else most
// links run the way of the node order, so one sweep in that direction does
// most of the work; a node the sweep has passed that gains a bit from a
// later one is noted, and the noted nodes are taken again until none can
// pass on a bit, each only when it gained one, so at most 65 times. Nodes
// outside the window of times keep no bits.
template <typename EachNext>
void ReachThroughFalls::Spread(std::vector<std::uint64_t>& bits, bool towardsEnd, std::span<const int> ranked,
                               EachNext eachNext)
{
    const std::size_t count = bits.size();
    m_pending.clear();
    if (!ranked.empty()) {
        for (std::size_t step = 0; step < count; ++step) {
            // Ranked sweep: node order comes from ranked, reversed when spreading towards the
            // start.
            const auto v = static_cast<std::size_t>(ranked[towardsEnd ? step : count - 1 - step]);
            if (const std::uint64_t mine = bits[v])
                eachNext(v, [&](std::size_t w) { bits[w] |= mine; });
        }
        return;
    }
    // m_queued keeps a node in m_pending at most once at a time.
    m_queued.assign(count, 0);
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t v = towardsEnd ? step : count - 1 - step;
        if (const std::uint64_t mine = bits[v])
            eachNext(v, [&](std::size_t w) {
                const std::uint64_t merged = bits[w] | mine;
                if (merged == bits[w])
                    return;
                bits[w] = merged;
                // A node the sweep has already left behind would miss this gain, so it is queued
                // for the second phase.
                const bool passed = towardsEnd ? w < v : w > v;
                if (passed && !m_queued[w]) {
                    m_queued[w] = 1;
                    m_pending.push_back(static_cast<int>(w));
                }
            });
    }
    while (!m_pending.empty()) {
        const auto v = static_cast<std::size_t>(m_pending.back());
        m_pending.pop_back();
        // Cleared before spreading, so the node can be queued again if a later gain reaches it.
        m_queued[v] = 0;
        const std::uint64_t mine = bits[v];
        eachNext(v, [&](std::size_t w) {
            const std::uint64_t merged = bits[w] | mine;
            if (merged != bits[w]) {
                bits[w] = merged;
                if (!m_queued[w]) {
                    m_queued[w] = 1;
                    m_pending.push_back(static_cast<int>(w));
                }
            }
        });
    }
}

// Adds, for the falling works whose bits are spread, each member that
// reaches the start of one of them to the members its end reaches.

// Adds, for the falling works of one chunk whose bits the members hold,
// each member that reaches the start of one of them to the members its end
// reaches: listOf(m) is the list of member m, bitsOf(node) its two words.
template <typename ListOf, typename BitsOf>
void ReachThroughFalls::AddGroupThroughFalls(std::span<const int> members, ListOf listOf, BitsOf bitsOf)
{
    std::uint64_t reaching = 0;
    std::uint64_t reached = 0;
    for (const int node : members) {
        const auto [reaches, reachedFrom] = bitsOf(node);
        reaching |= reaches;
        reached |= reachedFrom;
    }
    // Only falls whose start some member reaches and whose end reaches some member can join two
    // members.
    const std::uint64_t shared = reaching & reached;
    if (!shared)
        return;
    for (std::uint64_t bits = shared; bits; bits &= bits - 1)
        m_holders[std::countr_zero(bits)].clear();
    for (const int node : members)
        for (std::uint64_t bits = bitsOf(node).first & shared; bits; bits &= bits - 1)
            m_holders[std::countr_zero(bits)].push_back(node);
    for (std::size_t m = 0; m < members.size(); ++m) {
        const auto node = static_cast<std::size_t>(members[m]);
        const std::uint64_t through = bitsOf(members[m]).second & shared;
        if (!through)
            continue;
        std::vector<int>& reachedBy = listOf(m);
        const std::uint32_t stamp = NextStamp();
        // The member itself and its existing entries are stamped, so no node is added twice or to
        // its own list.
        m_seen[node] = stamp;
        for (const int known : reachedBy)
            m_seen[static_cast<std::size_t>(known)] = stamp;
        // Each holder reaches the fall's start and the fall's end reaches this member, so the
        // holder reaches the member.
        for (std::uint64_t bits = through; bits; bits &= bits - 1)
            for (const int other : m_holders[std::countr_zero(bits)])
                if (m_seen[static_cast<std::size_t>(other)] != stamp) {
                    m_seen[static_cast<std::size_t>(other)] = stamp;
                    reachedBy.push_back(other);
                }
    }
}

void ReachThroughFalls::SpreadChunk(std::size_t first, bool uniqueNodes, std::span<const float> earliest,
                                    float lowest, float highest, std::span<const int> ranked)
{
    const IndexedLinks& links = *m_links;
    const auto count = static_cast<std::size_t>(links.NodeCount());
    // Nodes whose earliest time lies outside lowest..highest neither receive nor pass on bits.
    const auto inWindow = [&](std::size_t v) { return earliest[v] >= lowest && earliest[v] <= highest; };
    const auto eachStart = [&](std::size_t v, auto&& visit) {
        for (const IndexedLinks::Link& link : links.Into(static_cast<int>(v)))
            if (link.other >= 0 && inWindow(static_cast<std::size_t>(link.other)))
                visit(static_cast<std::size_t>(link.other));
    };
    const auto eachEnd = [&](std::size_t v, auto&& visit) {
        // With uniqueNodes the graph's own leaving lists are used; otherwise the lists
        // ReverseLinks built from the entering ones.
        if (uniqueNodes) {
            for (const IndexedLinks::Link& link : links.From(static_cast<int>(v)))
                if (link.other >= 0 && inWindow(static_cast<std::size_t>(link.other)))
                    visit(static_cast<std::size_t>(link.other));
        } else {
            for (int e = m_outStart[v]; e < m_outStart[v + 1]; ++e) {
                const auto end = static_cast<std::size_t>(m_out[static_cast<std::size_t>(e)]);
                if (inWindow(end))
                    visit(end);
            }
        }
    };
    m_reachesFall.assign(count, 0);
    m_reachedFromFall.assign(count, 0);
    // Fall f of this chunk owns bit f-first. Its start node gets the bit in m_reachesFall and its
    // end node in m_reachedFromFall; spreading then carries it to every node reaching the start
    // and every node the end reaches. Example: with first 64, fall 70 gets bit 6.
    for (std::size_t f = first; f < m_falls.size() && f < first + 64; ++f) {
        const std::uint64_t bit = std::uint64_t{1} << (f - first);
        m_reachesFall[static_cast<std::size_t>(m_falls[f].first)] |= bit;
        m_reachedFromFall[static_cast<std::size_t>(m_falls[f].second)] |= bit;
    }
    Spread(m_reachesFall, false, ranked, eachStart);
    Spread(m_reachedFromFall, true, ranked, eachEnd);
}

void ReachThroughFalls::Prepare(const ScheduleGraph& graph, bool uniqueNodes, std::span<const float> earliest,
                                std::span<const int> order,
                                std::span<const std::pair<std::size_t, std::size_t>> groups,
                                const std::function<std::span<const int>()>& ranked,
                                std::span<const char> fallsInto)
{
    m_graph = &graph;
    m_links = &graph.Links();
    const IndexedLinks& links = *m_links;
    const std::size_t count = order.size();
    // A change in node count resets the marks together with the stamp.
    if (m_seen.size() != count) {
        m_seen.assign(count, 0);
        m_stamp = 0;
    }
    m_falls.clear();
    float lowest = 0.0f;
    float highest = 0.0f;
    const auto fallsAt = [&](std::size_t v) {
        for (const IndexedLinks::Link& link : links.Into(static_cast<int>(v)))
            if (link.other >= 0 && earliest[v] < earliest[static_cast<std::size_t>(link.other)]) {
                const float start = earliest[static_cast<std::size_t>(link.other)];
                lowest = m_falls.empty() ? earliest[v] : std::min(lowest, earliest[v]);
                highest = m_falls.empty() ? start : std::max(highest, start);
                m_falls.emplace_back(link.other, static_cast<int>(v));
            }
    };
    if (fallsInto.size() == count) {
        // Few nodes have a falling work: the marks are found a block at a time.
        const char* const marks = fallsInto.data();
        // memchr finds the next slot marked 1; each is turned into a node index before its
        // entering links are checked.
        for (const char* at = marks;
             (at = static_cast<const char*>(std::memchr(at, 1, count - static_cast<std::size_t>(at - marks))));
             ++at)
            fallsAt(static_cast<std::size_t>(graph.IndexOfSlot(static_cast<int>(at - marks))));
    } else {
        for (std::size_t v = 0; v < count; ++v)
            fallsAt(v);
    }
    // Example: 130 falls make 3 chunks, the last using 2 bits.
    m_chunks = (m_falls.size() + 63) / 64;
    // Beyond kMaxChunks chunks, the lists are computed for every group now and nothing is kept for
    // later calls.
    m_listsFound = m_chunks > kMaxChunks;
    if (m_listsFound) {
        // Every group's lists at once, spreading the bits chunk by chunk.
        m_kept = false;
        m_reachedBy.resize(count);
        m_groupOf.assign(count, -1);
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t m = groups[g].first; m < groups[g].second; ++m) {
                m_groupOf[static_cast<std::size_t>(order[m])] = static_cast<int>(g);
                // Old lists of group members are cleared; FindInGroups then fills them with the
                // reach inside each group.
                m_reachedBy[static_cast<std::size_t>(order[m])].clear();
            }
        FindInGroups(order, groups);
        if (!uniqueNodes)
            ReverseLinks();
        const std::span<const int> ranks = ranked();
        for (std::size_t first = 0; first < m_falls.size(); first += 64) {
            SpreadChunk(first, uniqueNodes, earliest, lowest, highest, ranks);
            // After each chunk's spread, the reach through that chunk's falls is added to every
            // group's lists.
            for (const auto& group : groups) {
                const std::size_t begin = group.first;
                AddGroupThroughFalls(
                    order.subspan(begin, group.second - begin),
                    [&](std::size_t m) -> std::vector<int>& {
                        return m_reachedBy[static_cast<std::size_t>(order[begin + m])];
                    },
                    [&](int node) {
                        return std::pair{m_reachesFall[static_cast<std::size_t>(node)],
                                         m_reachedFromFall[static_cast<std::size_t>(node)]};
                    });
            }
        }
        return;
    }
    m_fallSlots.clear();
    for (const auto& [start, end] : m_falls)
        m_fallSlots.emplace_back(graph.SlotOfIndex(start), graph.SlotOfIndex(end));
    std::sort(m_fallSlots.begin(), m_fallSlots.end());
    // The kept bits are reused when the graph epoch, the uniqueness mode and the falls are all
    // unchanged and the arrays fit this chunk count.
    if (m_kept && m_keptEpoch == graph.ChangeEpoch() && m_keptUnique == uniqueNodes && m_fallSlots == m_keptFalls
        && m_reachesBySlot.size() == m_chunks * count)
        return;
    // Along ranks every node takes part, so that the bits hold for any
    // times with the same falling works.
    const std::span<const int> ranks = ranked();
    const bool windowed = ranks.empty();
    // With ranks the window is opened to all times, so the bits depend only on the links and the
    // falls.
    if (!windowed) {
        lowest = -std::numeric_limits<float>::infinity();
        highest = std::numeric_limits<float>::infinity();
    }
    if (!uniqueNodes)
        ReverseLinks();
    m_reachesBySlot.resize(m_chunks * count);
    m_reachedBySlot.resize(m_chunks * count);
    for (std::size_t chunk = 0; chunk < m_chunks; ++chunk) {
        SpreadChunk(chunk * 64, uniqueNodes, earliest, lowest, highest, ranks);
        std::uint64_t* reaches = m_reachesBySlot.data() + chunk * count;
        std::uint64_t* reached = m_reachedBySlot.data() + chunk * count;
        for (std::size_t v = 0; v < count; ++v) {
            const auto slot = static_cast<std::size_t>(graph.SlotOfIndex(static_cast<int>(v)));
            // Results are stored by slot, one block of count words per chunk.
            reaches[slot] = m_reachesFall[v];
            reached[slot] = m_reachedFromFall[v];
        }
    }
    // Bits built within a time window depend on earliest and are not kept.
    m_kept = !windowed;
    m_keptEpoch = graph.ChangeEpoch();
    m_keptUnique = uniqueNodes;
    m_keptFalls = m_fallSlots;
}

bool ReachThroughFalls::DirectlyReaches(int from, int to) const
{
    const auto into = m_links->Into(to);
    return std::any_of(into.begin(), into.end(), [&](const IndexedLinks::Link& link) { return link.other == from; });
}

bool ReachThroughFalls::Reaches(int from, int to) const
{
    // List mode: from reaches to when it is on to's list.
    if (m_listsFound) {
        const auto& reaching = m_reachedBy[static_cast<std::size_t>(to)];
        return std::find(reaching.begin(), reaching.end(), from) != reaching.end();
    }
    // The bits answer most questions without reading the links.
    for (std::size_t chunk = 0; chunk < m_chunks; ++chunk)
        if (ReachesAt(chunk, from) & ReachedAt(chunk, to))
            return true;
    // Without a shared fall only a direct link counts, and a node is not taken to reach itself
    // here.
    return from != to && DirectlyReaches(from, to);
}

bool ReachThroughFalls::NoneReachesEarlier(std::span<const int> members, std::span<const int> positionOf) const
{
    if (m_listsFound) {
        // A member reached by a node at a later position means a chain running backwards.
        for (std::size_t m = 0; m < members.size(); ++m)
            for (const int node : m_reachedBy[static_cast<std::size_t>(members[m])])
                if (positionOf[static_cast<std::size_t>(node)] > static_cast<int>(m))
                    return false;
        return true;
    }
    // Inside the group a chain runs backwards only where some link does.
    for (std::size_t m = 0; m < members.size(); ++m)
        for (const IndexedLinks::Link& link : m_links->Into(members[m]))
            if (link.other >= 0 && positionOf[static_cast<std::size_t>(link.other)] > static_cast<int>(m))
                return false;
    for (std::size_t chunk = 0; chunk < m_chunks; ++chunk) {
        // Per chunk, reachedBefore gathers the falls whose ends reach an earlier member. A later
        // member reaching the start of one of them therefore reaches that earlier member.
        std::uint64_t reachedBefore = 0;
        for (const int member : members) {
            if (ReachesAt(chunk, member) & reachedBefore)
                return false;
            reachedBefore |= ReachedAt(chunk, member);
        }
    }
    return true;
}

const std::vector<std::vector<int>>& ReachThroughFalls::GroupReach(std::span<const int> members,
                                                                   std::span<const int> positionOf)
{
    // The outer vector and its lists are kept between calls and only cleared, so their storage is
    // reused.
    m_groupReach.resize(members.size());
    for (std::size_t m = 0; m < members.size(); ++m)
        m_groupReach[m].clear();
    if (m_listsFound) {
        for (std::size_t m = 0; m < members.size(); ++m)
            for (const int node : m_reachedBy[static_cast<std::size_t>(members[m])])
                m_groupReach[m].push_back(positionOf[static_cast<std::size_t>(node)]);
        return m_groupReach;
    }
    // Nodes with a position below 0 are outside the group.
    const auto inGroup = [&](int node) { return positionOf[static_cast<std::size_t>(node)] >= 0; };
    for (std::size_t m = 0; m < members.size(); ++m)
        WalkInGroup(members[m], inGroup, m_groupReach[m]);
    for (std::size_t chunk = 0; chunk < m_chunks; ++chunk)
        AddGroupThroughFalls(
            members, [&](std::size_t m) -> std::vector<int>& { return m_groupReach[m]; },
            [&](int node) { return std::pair{ReachesAt(chunk, node), ReachedAt(chunk, node)}; });
    // The walks and the fall additions work on node indices; positions replace them only at the
    // end.
    for (std::size_t m = 0; m < members.size(); ++m)
        for (int& node : m_groupReach[m])
            node = positionOf[static_cast<std::size_t>(node)];
    return m_groupReach;
}

} // namespace network
