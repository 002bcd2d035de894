// The schedule of the first control layer: earliest and latest event times,
// the times and floats of works, critical works, the cycle test and the
// node and work orders. Every walk over the network visits each node or work
// once and keeps its own stack, so long chains and grids cost linear time;
// works that name a missing node are left out, and a cycle (possible only in
// data from a file) is broken where a walk meets it.
#include "network/network_add_node_work.h"
#include "network/moved_stretch.h"
#include "network/node_order.h"
#include "network/pass_order.h"
#include "network/reach_through_falls.h"

#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace network {

namespace {

enum : char { unvisited, visiting, visited };

float WorkSpan(float start, const TWorkItem& work)
{
    return start + work.ContinueTime() - work.ParallelTime() + work.Diapause();
}

float WorkSpan(float start, const IndexedLinks::Link& link)
{
    return start + link.duration - link.overlap + link.interval;
}

// The orders the passes visit the nodes in: by position, which is the node
// index, or the rank of the node's slot in a PassOrder.
struct IndexPositions {
    int IndexAt(int position) const { return position; }
    int PositionOf(int index) const { return index; }
};

struct RankPositions {
    const PassOrder& ranks;
    const ScheduleGraph& graph;
    int IndexAt(int position) const { return graph.IndexOfSlot(ranks.SlotAt(position)); }
    int PositionOf(int index) const { return ranks.RankOf(graph.SlotOfIndex(index)); }
};

// What the passes compute for one node from its lists, the same for a whole
// pass and for an update. The earliest time: the largest end of the works
// entering the node.
inline float EarliestFrom(std::span<const IndexedLinks::Link> into, const float* times)
{
    float result = 0.0f;
    for (const IndexedLinks::Link& link : into) {
        if (link.other < 0)
            continue;
        const float v = WorkSpan(times[link.other], link);
        if (result < v)
            result = v;
    }
    return result;
}

// The latest time: the smallest latest start of the works leaving the node,
// at most total; read(end) is told each end node read.
template <typename Read = void (*)(int)>
inline float LatestFrom(std::span<const IndexedLinks::Link> from, const float* latest, float total,
                        Read read = [](int) {})
{
    float v = total;
    for (const IndexedLinks::Link& link : from) {
        if (link.other < 0)
            continue;
        read(link.other);
        const float c = latest[link.other] - link.duration + link.overlap - link.interval;
        if (v > c)
            v = c;
    }
    return v;
}

// chainOn (see KeyWorksInNodeOrder) of a node with latest time here, from
// its leaving works (Onward), or its chainBack from its entering works. The
// floats are read only at the nodes with the flag, which are few on most
// networks and all on a single chain, so that the test of the flag follows a
// pattern; without branches on the floats, which follow none.
template <bool Onward>
inline char ChainAt(std::span<const IndexedLinks::Link> links, const float* latest, const char* chain, float here)
{
    bool anyWork = false;
    bool found = false;
    for (const IndexedLinks::Link& link : links) {
        if (link.other < 0)
            continue;
        anyWork = true;
        if (!chain[link.other])
            continue;
        const float gap = Onward ? latest[link.other] - here : here - latest[link.other];
        found |= gap - link.duration - link.interval == 0.0f;
    }
    return found || !anyWork;
}

// Whether a group of the order being sorted (node indices from before the
// sort, which keeps the order among equal times) is one the last sort left,
// with the times by index now and then: the members held consecutive places
// in that order, in this order, each with the time it has now, and the
// nodes on either side had other times. That order was sorted by those
// times, so the members formed the whole of a group there.
bool GroupAsSorted(std::span<const int> members, std::span<const float> times, std::span<const float> before)
{
    const auto first = static_cast<std::size_t>(members[0]);
    const std::size_t end = first + members.size();
    for (std::size_t m = 0; m < members.size(); ++m) {
        const auto node = static_cast<std::size_t>(members[m]);
        if (node != first + m
            || std::bit_cast<std::uint32_t>(times[node]) != std::bit_cast<std::uint32_t>(before[node]))
            return false;
    }
    const float time = before[first];
    return (first == 0 || before[first - 1] != time) && (end == before.size() || before[end] != time);
}

// The places from the first to the last whose time differs from the one
// before (bit for bit), empty where none does; compared a block at a time,
// as most blocks hold the same times.
std::pair<std::size_t, std::size_t> ChangedTimes(std::span<const float> times, std::span<const float> before)
{
    constexpr std::size_t kBlock = 64;
    const auto differs = [&](std::size_t from, std::size_t to) {
        return std::memcmp(times.data() + from, before.data() + from, (to - from) * sizeof(float)) != 0;
    };
    const auto same = [&](std::size_t i) {
        return std::bit_cast<std::uint32_t>(times[i]) == std::bit_cast<std::uint32_t>(before[i]);
    };
    const std::size_t count = times.size();
    std::size_t begin = 0;
    while (begin + kBlock <= count && !differs(begin, begin + kBlock))
        begin += kBlock;
    while (begin < count && same(begin))
        ++begin;
    if (begin == count)
        return {};
    std::size_t end = count;
    while (end >= begin + kBlock && !differs(end - kBlock, end))
        end -= kBlock;
    while (same(end - 1))
        --end;
    return {begin, end};
}

// The scans below take a block of times at a time, with no branch inside
// it, so that they run in vector registers.
constexpr std::size_t kScanBlock = 16;

// The end of the ascending run of times from the first (each time not
// below the one before).
std::size_t EndOfAscent(const float* times, std::size_t count)
{
    std::size_t i = 0;
    while (i + kScanBlock < count) {
        bool ascends = true;
        for (std::size_t k = 0; k < kScanBlock; ++k)
            ascends &= times[i + k] <= times[i + k + 1];
        if (!ascends)
            break;
        i += kScanBlock;
    }
    while (i + 1 < count && times[i] <= times[i + 1])
        ++i;
    return i + 1;
}

// The start of the ascending run of times that ends with the last.
std::size_t StartOfAscent(const float* times, std::size_t count)
{
    std::size_t i = count - 1;
    while (i > kScanBlock) {
        bool ascends = true;
        for (std::size_t k = 0; k < kScanBlock; ++k)
            ascends &= times[i - k - 1] <= times[i - k];
        if (!ascends)
            break;
        i -= kScanBlock;
    }
    while (i > 0 && times[i - 1] <= times[i])
        --i;
    return i;
}

// The lowest time in [from, to) with std::less as before, the highest with
// std::greater, none where it is empty; from several partial results at
// once.
template <typename Before>
float First(const float* from, const float* to, float none, Before before)
{
    std::array<float, kScanBlock> first;
    first.fill(none);
    for (; to - from >= static_cast<std::ptrdiff_t>(kScanBlock); from += kScanBlock)
        for (std::size_t k = 0; k < kScanBlock; ++k)
            first[k] = before(from[k], first[k]) ? from[k] : first[k];
    for (; from < to; ++from)
        first[0] = before(*from, first[0]) ? *from : first[0];
    return *std::min_element(first.begin(), first.end(), before);
}

// Sorts node indices by time, keeping their order among equal times. Where
// they are nearly in order, as after an edit that moves nodes by a few
// places, by insertion, which costs about the places they move; past a
// bound on those, by merging (what insertion sorted so far keeps the order
// among equal times).
void StableSortNodesByTime(std::vector<int>& nodes, const float* times)
{
    const std::size_t bound = 8 * nodes.size() + 64;
    std::size_t shifted = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const int node = nodes[i];
        const float time = times[node];
        std::size_t j = i;
        for (; j > 0 && time < times[nodes[j - 1]]; --j)
            nodes[j] = nodes[j - 1];
        nodes[j] = node;
        shifted += i - j;
        if (shifted > bound) {
            std::stable_sort(nodes.begin(), nodes.end(), [&](int a, int b) { return times[a] < times[b]; });
            return;
        }
    }
}

// Merges two lists of node indices, each ascending by time and, among
// equal times, by index, into one such list at out, with their times at
// outTimes. Without branches on the comparison, as the two lists may take
// turns at every place.
void MergeByTime(std::span<const int> first, std::span<const int> second, const float* times, int* out,
                 float* outTimes)
{
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < first.size() && b < second.size()) {
        const int x = first[a];
        const int y = second[b];
        const float tx = times[x];
        const float ty = times[y];
        const bool takeSecond = (ty < tx) | ((ty == tx) & (y < x));
        *out++ = takeSecond ? y : x;
        *outTimes++ = takeSecond ? ty : tx;
        a += !takeSecond;
        b += takeSecond;
    }
    for (const auto& rest : {first.subspan(a), second.subspan(b)})
        for (const int node : rest) {
            *out++ = node;
            *outTimes++ = times[node];
        }
}

} // namespace

float TVYRNetworkAddNodeWork::TimeAt(const std::vector<float>& times, const TNodeItem* node)
{
    if (!node)
        return 0.0f;
    const auto index = static_cast<std::size_t>(node->Index());
    return index < times.size() ? times[index] : 0.0f;
}

float TVYRNetworkAddNodeWork::GetTotalTime() const
{
    if (m_nodes->Count() == 0)
        return 0.0f;
    return TimeAt(m_earliestTimes, m_nodes->Items(m_nodes->Count() - 1));
}

float TVYRNetworkAddNodeWork::GetNodeEarliest(const TNodeItem* node) const { return TimeAt(m_earliestTimes, node); }

float TVYRNetworkAddNodeWork::GetNodeLatest(const TNodeItem* node) const { return TimeAt(m_latestTimes, node); }

float TVYRNetworkAddNodeWork::GetWorkEarliestStart(const TWorkItem& work) const
{
    return TimeAt(m_earliestTimes, PriorNodeOf(work)) - work.ParallelTime() + work.Diapause();
}

float TVYRNetworkAddNodeWork::GetWorkEarliestFinish(const TWorkItem& work) const
{
    return WorkSpan(TimeAt(m_earliestTimes, PriorNodeOf(work)), work);
}

float TVYRNetworkAddNodeWork::GetWorkLatestStart(const TWorkItem& work) const
{
    return TimeAt(m_latestTimes, NextNodeOf(work)) - work.ContinueTime();
}

float TVYRNetworkAddNodeWork::GetWorkLatestFinish(const TWorkItem& work) const
{
    return TimeAt(m_latestTimes, NextNodeOf(work));
}

float TVYRNetworkAddNodeWork::GetWorkFreeTime(const TWorkItem& work) const
{
    return TimeAt(m_earliestTimes, NextNodeOf(work)) - TimeAt(m_earliestTimes, PriorNodeOf(work)) - work.ContinueTime();
}

float TVYRNetworkAddNodeWork::GetWorkTotalFloat(const TWorkItem& work) const
{
    return TimeAt(m_latestTimes, NextNodeOf(work)) - TimeAt(m_latestTimes, PriorNodeOf(work)) - work.ContinueTime()
        - work.Diapause();
}

void TVYRNetworkAddNodeWork::CalcEarliestTimes()
{
    const int count = m_nodes->Count();
    ++m_timesRevision;
    const std::uint64_t timesBefore = m_earliestRevision++;
    m_timesFollowLinks = true;
    if (count == 0) {
        m_earliestTimes.clear();
        m_earliestBasis.valid = false;
        return;
    }
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    m_risingSeen.known = false;
    // Where every start node comes before the end node, or the nodes have
    // ranks that order them so, one pass in that order, which also sees
    // whether every work rises in time. Along ranks the times from before
    // the pass are kept: the sort by time merges the nodes they left alone.
    const PassOrder* ranks = links.Forward() ? nullptr : RankedPasses();
    if (ranks)
        m_previousEarliest.assign(m_earliestTimes.begin(), m_earliestTimes.end());
    else
        m_previousEarliest.clear();
    m_previousEarliestRevision = timesBefore;
    if (links.Forward() || ranks) {
        const auto pass = [&](const auto& positions) {
            if (UpdateEarliestTimes(positions))
                return;
            m_earliestTimes.assign(static_cast<std::size_t>(count), -1.0f);
            m_earliestTimes[0] = 0.0f;
            m_fallsInto.assign(static_cast<std::size_t>(count), 0);
            m_fallingNodes = 0;
            BeginPending(count);
            SweepEarliestTimes(positions, 1, -1);
        };
        if (ranks)
            pass(RankPositions{*ranks, graph});
        else
            pass(IndexPositions{});
        m_earliestBasis = {true, graph.ChangeEpoch(), m_nodes->OrderRevision(), graph.ChangeCount(),
                           graph.SlotOfIndex(0), 0, 0, false};
        m_risingSeen = {true, m_fallingNodes == 0, m_earliestRevision, m_nodes->OrderRevision(),
                        m_works->StructureRevision()};
        return;
    }
    m_earliestBasis.valid = false;
    m_previousEarliest.swap(m_earliestTimes);
    m_previousEarliestRevision = timesBefore;
    // A node's time is the largest end of its entering works, after the
    // times of their start nodes; a work from the node to itself ends the
    // scan of its entering works. Where no such work ends a scan and the
    // walk meets no cycle, every time is the same in any node order that
    // keeps the first node.
    bool orderFree = true;
    // Whether every work rises in time, seen as each node is done: its start
    // nodes are all done by then unless the walk meets a cycle.
    bool rising = true;
    // On a cycle the walk leaves out the work that enters a node it is still
    // visiting, so which work of the cycle it leaves out depends on the
    // order it takes the roots and the entering works in.
    const auto walk = [&](const auto& rootAt, const auto& intoOf) {
        bool metCycle = false;
        orderFree = true;
        rising = true;
        m_earliestTimes.assign(static_cast<std::size_t>(count), -1.0f);
        m_earliestTimes[0] = 0.0f;
        std::vector<char>& state = m_earliestState; // by index
        state.assign(static_cast<std::size_t>(count), unvisited);
        state[0] = visited;
        const auto rises = [&](std::span<const IndexedLinks::Link> into, float result) {
            if (rising)
                for (const IndexedLinks::Link& link : into)
                    rising &= link.other < 0 || result >= m_earliestTimes[static_cast<std::size_t>(link.other)];
        };
        std::vector<EarliestFrame>& stack = m_earliestStack;
        stack.clear();
        for (int position = 1; position < count; ++position) {
            const int root = rootAt(position);
            if (state[static_cast<std::size_t>(root)] == visited)
                continue;
            // In a sorted network every start node is done already.
            float result = 0.0f;
            bool ready = true;
            for (const IndexedLinks::Link& link : intoOf(root)) {
                if (link.other < 0)
                    continue;
                if (state[static_cast<std::size_t>(link.other)] != visited) {
                    ready = false;
                    break;
                }
                const float v = WorkSpan(m_earliestTimes[static_cast<std::size_t>(link.other)], link);
                if (result < v)
                    result = v;
            }
            if (ready) {
                m_earliestTimes[static_cast<std::size_t>(root)] = result;
                state[static_cast<std::size_t>(root)] = visited;
                orderFree = orderFree && intoOf(root).size() == links.Into(root).size();
                rises(intoOf(root), result);
                continue;
            }
            state[static_cast<std::size_t>(root)] = visiting;
            stack.push_back({root, 0, 0.0f});
            while (!stack.empty()) {
                EarliestFrame& frame = stack.back();
                const std::span<const IndexedLinks::Link> into = intoOf(frame.node);
                int descend = -1;
                for (; frame.next < into.size(); ++frame.next) {
                    const IndexedLinks::Link& link = into[frame.next];
                    if (link.other < 0)
                        continue;
                    const char startState = state[static_cast<std::size_t>(link.other)];
                    if (startState == unvisited) {
                        descend = link.other;
                        break;
                    }
                    if (startState == visited) {
                        const float v = WorkSpan(m_earliestTimes[static_cast<std::size_t>(link.other)], link);
                        if (frame.result < v)
                            frame.result = v;
                    } else {
                        metCycle = true;
                    }
                }
                if (descend >= 0) {
                    state[static_cast<std::size_t>(descend)] = visiting;
                    stack.push_back({descend, 0, 0.0f});
                    continue;
                }
                m_earliestTimes[static_cast<std::size_t>(frame.node)] = frame.result;
                state[static_cast<std::size_t>(frame.node)] = visited;
                orderFree = orderFree && into.size() == links.Into(frame.node).size();
                rises(into, frame.result);
                stack.pop_back();
            }
        }
        orderFree = orderFree && !metCycle;
        return metCycle;
    };
    if (walk([](int position) { return position; }, [&](int node) { return links.IntoBeforeLoop(node); })) {
        // A file keeps the NewIDs, not the order the last sort left: on a
        // cycle the walk is redone with the roots and each node's entering
        // works in the order of the NewIDs of the nodes (nodes sharing a
        // NewID, which no file holds, by index), so that it leaves out the
        // same works whatever order the nodes and works are stored in, and
        // the times, and the order the sort gives the nodes, stay the same
        // after saving and opening again.
        std::vector<std::pair<int, int>> byNewID; // NewID, index
        byNewID.reserve(static_cast<std::size_t>(count) - 1);
        for (int k = 1; k < count; ++k)
            byNewID.emplace_back(m_nodes->Items(k)->NewID(), k);
        std::sort(byNewID.begin(), byNewID.end());
        std::vector<int> rank(static_cast<std::size_t>(count), -1);
        for (std::size_t r = 0; r < byNewID.size(); ++r)
            rank[static_cast<std::size_t>(byNewID[r].second)] = static_cast<int>(r);
        const auto rankOf = [&](const IndexedLinks::Link& link) {
            return link.other < 0 ? -1 : rank[static_cast<std::size_t>(link.other)];
        };
        std::vector<IndexedLinks::Link> into;
        std::vector<std::size_t> intoStart{0};
        for (int k = 0; k < count; ++k) {
            const auto entering = links.IntoBeforeLoop(k);
            into.insert(into.end(), entering.begin(), entering.end());
            // Works from the same start node may come in any order: the walk
            // takes the largest of their ends.
            std::sort(into.begin() + static_cast<std::ptrdiff_t>(intoStart.back()), into.end(),
                      [&](const IndexedLinks::Link& a, const IndexedLinks::Link& b) { return rankOf(a) < rankOf(b); });
            intoStart.push_back(into.size());
        }
        walk([&](int position) { return byNewID[static_cast<std::size_t>(position) - 1].second; },
             [&](int node) {
                 const auto k = static_cast<std::size_t>(node);
                 return std::span<const IndexedLinks::Link>(into.data() + intoStart[k], intoStart[k + 1] - intoStart[k]);
             });
    }
    m_timesFollowLinks = orderFree;
    // Without a cycle or a work from a node to itself after the first node
    // every work was seen but those entering the first node; where each work
    // is listed once, that tells what CheckLinks would.
    if (orderFree && links.Unique()) {
        for (const IndexedLinks::Link& link : links.Into(0))
            rising &= link.other <= 0 || m_earliestTimes[0] >= m_earliestTimes[static_cast<std::size_t>(link.other)];
        m_risingSeen = {true, rising, m_earliestRevision, m_nodes->OrderRevision(), m_works->StructureRevision()};
    }
}

void TVYRNetworkAddNodeWork::ForgetKeptPasses()
{
    m_earliestBasis.valid = false;
    m_latestBasis.valid = false;
    m_keyBasis.valid = false;
    m_keyWorksValid = false;
    m_reachThroughFalls.Forget();
}

std::span<const int> TVYRNetworkAddNodeWork::RankedIndices() const
{
    m_rankedIndices.clear();
    const PassOrder* ranks = RankedPasses();
    if (!ranks)
        return {};
    const ScheduleGraph& graph = Graph();
    for (std::size_t r = 0; r < ranks->Count(); ++r)
        m_rankedIndices.push_back(graph.IndexOfSlot(ranks->SlotAt(static_cast<int>(r))));
    return m_rankedIndices;
}

const PassOrder* TVYRNetworkAddNodeWork::RankedPasses() const
{
    const ScheduleGraph& graph = Graph();
    if (graph.NodeCount() == 0 || !graph.Links().Unique())
        return nullptr;
    const int firstSlot = graph.SlotOfIndex(0);
    RanksBasis& basis = m_ranksBasis;
    if (!basis.known || basis.epoch != graph.ChangeEpoch() || basis.firstSlot != firstSlot)
        basis = {true, m_passOrder.Build(graph, firstSlot), graph.ChangeEpoch(), firstSlot};
    return basis.ranked ? &m_passOrder : nullptr;
}

void TVYRNetworkAddNodeWork::BeginPending(int count) const
{
    // Every sweep clears the marks it passes, so the marks are all clear
    // between sweeps.
    if (m_pending.size() != static_cast<std::size_t>(count))
        m_pending.assign(static_cast<std::size_t>(count), 0);
    m_pendingLow = count;
    m_pendingHigh = -1;
}

void TVYRNetworkAddNodeWork::Push(int position) const
{
    m_pending[static_cast<std::size_t>(position)] = 1;
    m_pendingLow = std::min(m_pendingLow, position);
    m_pendingHigh = std::max(m_pendingHigh, position);
}

template <typename Positions, typename Visit>
void TVYRNetworkAddNodeWork::SweepMarked(const Positions& positions, bool ascending, int from, int visitLimit,
                                         Visit visit) const
{
    const int count = static_cast<int>(m_pending.size());
    char* pending = m_pending.data();
    const int step = ascending ? 1 : -1;
    const int end = ascending ? count : -1;
    // The marked range, kept here while the visits extend it.
    int low = m_pendingLow;
    int high = m_pendingHigh;
    m_pendingLow = count;
    m_pendingHigh = -1;
    // Every position from p on, which marks nothing.
    const auto passToEnd = [&](int p) {
        if (p != end)
            std::fill(pending + std::min(p, end + 1), pending + std::max(p + 1, end), 0);
        for (; p != end; p += step)
            visit(positions.IndexAt(p), [](int) {});
    };
    if (visitLimit < 0) {
        passToEnd(ascending ? std::min(low, from) : std::max(high, from));
        return;
    }
    const auto mark = [&](int position) {
        pending[position] = 1;
        low = std::min(low, position);
        high = std::max(high, position);
    };
    int p = ascending ? low : high;
    // The marks, which the visits extend, up to the limit.
    int visited = 0;
    for (; ascending ? p <= high : p >= low; p += step) {
        if (!pending[p])
            continue;
        if (visited == visitLimit)
            break;
        pending[p] = 0;
        ++visited;
        visit(positions.IndexAt(p), mark);
    }
    // Beyond the limit a pass over the positions costs less than following
    // the marks one by one. Where many marks are still ahead, the changes
    // spread out and likely reach the last node: the pass takes every
    // position still ahead. Where few are, they run along a few chains,
    // which may end well before it: the pass takes every position up to the
    // furthest one a change reaches, which the visits extend.
    constexpr int kFewMarks = 4;
    int ahead = 0;
    for (int q = p; (ascending ? q <= high : q >= low) && ahead <= kFewMarks; q += step)
        ahead += pending[q];
    if (ahead > kFewMarks) {
        passToEnd(p);
        return;
    }
    int& bound = ascending ? high : low;
    const auto reach = [&](int position) { bound = ascending ? std::max(bound, position) : std::min(bound, position); };
    for (; ascending ? p <= bound : p >= bound; p += step) {
        pending[p] = 0;
        visit(positions.IndexAt(p), reach);
    }
}

template <typename Positions>
void TVYRNetworkAddNodeWork::SweepEarliestTimes(const Positions& positions, int from, int visitLimit)
{
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    float* times = m_earliestTimes.data();
    SweepMarked(positions, true, from, visitLimit, [&](int k, auto mark) {
        if (k == 0)
            return;
        const auto into = links.IntoBeforeLoop(k);
        const float result = EarliestFrom(into, times);
        bool rising = true;
        for (const IndexedLinks::Link& link : into)
            rising &= link.other < 0 || result >= times[link.other];
        char& falls = m_fallsInto[static_cast<std::size_t>(graph.SlotOfIndex(k))];
        m_fallingNodes += int{!rising} - int{falls};
        falls = !rising;
        if (std::bit_cast<std::uint32_t>(result) == std::bit_cast<std::uint32_t>(times[k]))
            return;
        times[k] = result;
        for (const IndexedLinks::Link& link : links.From(k))
            if (link.other >= 0)
                mark(positions.PositionOf(link.other));
    });
}

template <typename Positions>
bool TVYRNetworkAddNodeWork::UpdateEarliestTimes(const Positions& positions)
{
    // A node's time changes only when the values of a work entering it or
    // the time of a start node did. The sweep visits the marked nodes each
    // after all its start nodes, and marks only nodes ahead of it.
    const ScheduleGraph& graph = Graph();
    const int count = m_nodes->Count();
    const PassBasis& basis = m_earliestBasis;
    if (!basis.valid || basis.epoch != graph.ChangeEpoch() || basis.nodeOrder != m_nodes->OrderRevision()
        || m_earliestTimes.size() != static_cast<std::size_t>(count)
        || m_fallsInto.size() != static_cast<std::size_t>(count) || graph.SlotOfIndex(0) != basis.firstSlot)
        return false;
    BeginPending(count);
    for (const ScheduleGraph::ValueChange& change : graph.ChangesFrom(basis.logged))
        if (change.nextSlot >= 0)
            Push(positions.PositionOf(graph.IndexOfSlot(change.nextSlot)));
    SweepEarliestTimes(positions, 0, count / 8);
    return true;
}

void TVYRNetworkAddNodeWork::MarkStale(int slot)
{
    char& mark = m_staleMark[static_cast<std::size_t>(slot)];
    if (!mark) {
        mark = 1;
        m_staleLatest.push_back(slot);
    }
}

void TVYRNetworkAddNodeWork::NoteLatestChanged(int slot)
{
    if (!m_keyBasis.valid)
        return;
    // Past an eighth of the nodes the flags are found again from scratch.
    if (m_latestChangedMark.size() != static_cast<std::size_t>(m_nodes->Count())
        || m_latestChanged.size() * 8 >= m_latestChangedMark.size()) {
        m_keyBasis.valid = false;
        return;
    }
    char& mark = m_latestChangedMark[static_cast<std::size_t>(slot)];
    if (mark)
        return;
    mark = 1;
    m_latestChanged.push_back(slot);
}

void TVYRNetworkAddNodeWork::SweepLatestTimes(float total, int visitLimit, bool withChainOn)
{
    // Descending in node order; where a work runs to an earlier node, the
    // sweep reads the latest time that node had before. A node whose time
    // changed after a later node read it leaves that node stale: it is
    // redone by the next sweep.
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    const int count = m_nodes->Count();
    float* latest = m_latestTimes.data();
    char* chainOn = m_keyFlags.chainOn.data();
    // A whole pass visits every node after the nodes that read it against
    // the order, which note it as they read it: only a node so noted looks
    // for the readers its change leaves stale. Every mark is cleared by the
    // visit of the node it notes.
    m_readAgainstOrder.resize(static_cast<std::size_t>(count), 0);
    char* readAgainstOrder = m_readAgainstOrder.data();
    const auto sweep = [&]<bool NoteReads>() {
        SweepMarked(IndexPositions{}, false, count - 1, visitLimit, [&](int k, auto mark) {
            const auto from = links.From(k);
            bool changed = false;
            if (k < count - 1) {
                const float v = LatestFrom(from, latest, total, [&](int end) {
                    if (NoteReads && end <= k)
                        readAgainstOrder[end] = 1;
                });
                changed = std::bit_cast<std::uint32_t>(v) != std::bit_cast<std::uint32_t>(latest[k]);
                latest[k] = v;
            }
            const bool readBefore = !NoteReads || std::exchange(readAgainstOrder[k], char{0});
            // Where every work runs forward (and chainOn is found along), no
            // start node comes after its end node.
            if (changed && m_keyBasis.valid)
                NoteLatestChanged(graph.SlotOfIndex(k));
            if (changed && !withChainOn && readBefore)
                for (const IndexedLinks::Link& link : links.Into(k))
                    if (link.other >= k)
                        MarkStale(graph.SlotOfIndex(link.other));
            if (withChainOn) {
                const char on = ChainAt<true>(from, latest, chainOn, latest[k]);
                changed = changed || on != chainOn[k];
                chainOn[k] = on;
            }
            if (changed)
                for (const IndexedLinks::Link& link : links.Into(k))
                    if (link.other >= 0 && link.other < k)
                        mark(link.other);
        });
    };
    if (visitLimit < 0 && !withChainOn)
        sweep.template operator()<true>();
    else
        sweep.template operator()<false>();
}

bool TVYRNetworkAddNodeWork::UpdateLatestTimes(float total, bool withChainOn)
{
    // A node's latest time (and chainOn) changes only when the values of a
    // work leaving it or the latest time (or chainOn) of an end node did,
    // or when it was left stale.
    const ScheduleGraph& graph = Graph();
    const int count = m_nodes->Count();
    const PassBasis& basis = m_latestBasis;
    if (!basis.valid || basis.epoch != graph.ChangeEpoch() || basis.nodeOrder != m_nodes->OrderRevision()
        || basis.totalBits != std::bit_cast<std::uint32_t>(total) || basis.lastSlot != graph.SlotOfIndex(count - 1)
        || basis.chainOn != withChainOn || m_latestTimes.size() != static_cast<std::size_t>(count)
        || m_keyFlags.chainOn.size() != static_cast<std::size_t>(count)
        || m_staleMark.size() != static_cast<std::size_t>(count))
        return false;
    BeginPending(count);
    for (const ScheduleGraph::ValueChange& change : graph.ChangesFrom(basis.logged))
        if (change.priorSlot >= 0)
            Push(graph.IndexOfSlot(change.priorSlot));
    for (const int slot : m_staleLatest) {
        Push(graph.IndexOfSlot(slot));
        m_staleMark[static_cast<std::size_t>(slot)] = 0;
    }
    m_staleLatest.clear();
    SweepLatestTimes(total, count / 8, withChainOn);
    return true;
}

void TVYRNetworkAddNodeWork::CalcLatestTimes()
{
    const int count = m_nodes->Count();
    m_latestTimes.resize(static_cast<std::size_t>(count), 0.0f);
    ++m_timesRevision;
    if (count == 0)
        return;
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    const float total = GetTotalTime();
    m_latestTimes[static_cast<std::size_t>(count) - 1] = total;
    m_chainOnKept = false;
    if (!links.Unique()) {
        m_latestBasis.valid = false;
        m_keyBasis.valid = false;
        for (int k = count - 2; k >= 0; --k)
            m_latestTimes[static_cast<std::size_t>(k)] = LatestFrom(links.From(k), m_latestTimes.data(), total);
        return;
    }
    // Where every work runs forward, the ends of a node's works are done
    // already, so the chains of critical works onwards are found on the way
    // (see KeyWorksInNodeOrder), while the node's lists are at hand.
    const bool withChainOn = links.Forward();
    if (!UpdateLatestTimes(total, withChainOn)) {
        m_keyBasis.valid = false;
        m_keyFlags.chainOn.resize(static_cast<std::size_t>(count));
        m_staleLatest.clear();
        m_staleMark.assign(static_cast<std::size_t>(count), 0);
        BeginPending(count);
        SweepLatestTimes(total, -1, withChainOn);
    }
    m_chainOnKept = withChainOn;
    const std::uint64_t revisions[4]
        = {m_nodes->OrderRevision(), m_works->StructureRevision(), m_works->ValueRevision(), m_timesRevision};
    std::copy(std::begin(revisions), std::end(revisions), std::begin(m_chainOnRevisions));
    m_latestBasis = {true,
                     graph.ChangeEpoch(),
                     m_nodes->OrderRevision(),
                     graph.ChangeCount(),
                     0,
                     graph.SlotOfIndex(count - 1),
                     std::bit_cast<std::uint32_t>(total),
                     withChainOn};
}

void TVYRNetworkAddNodeWork::ComputeKeyWorks() const
{
    // Flags by node index do not depend on the order of the works.
    const std::uint64_t revisions[5] = {m_nodes->OrderRevision(), m_works->StructureRevision(),
                                        m_works->OrderRevision(), m_works->ValueRevision(), m_timesRevision};
    if (m_keyWorksValid) {
        bool same = true;
        for (std::size_t r = 0; r < std::size(revisions) && same; ++r)
            same = revisions[r] == m_keyRevisions[r] || (r == 2 && m_keyFlags.byIndex);
        if (same)
            return;
    }
    Graph();
    m_keyFlags.byIndex = !NodeLookup().HasDuplicateNewIDs() && KeyWorksInNodeOrder();
    if (!m_keyFlags.byIndex) {
        m_keyBasis.valid = false;
        KeyWorksDepthFirst();
    }
    std::copy(std::begin(revisions), std::end(revisions), std::begin(m_keyRevisions));
    m_keyWorksValid = true;
}

float TVYRNetworkAddNodeWork::LatestAt(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    return i < m_latestTimes.size() ? m_latestTimes[i] : 0.0f;
}

// A work counts only when both of its nodes exist; it is on a chain of
// critical works when its total float is exactly 0. chainOn: a chain of
// zero-float works leads from the node onwards to a node without leaving
// works; chainBack: back to a node without entering works.
//
// When every work runs from an earlier to a later node, or the nodes have
// ranks that order every work so, one pass against that order and one
// along it find both, by node index; false (and nothing is kept) when a
// work runs otherwise. After the latest times changed at a few nodes, the
// passes visit only the nodes whose flags those changes can reach.
bool TVYRNetworkAddNodeWork::KeyWorksInNodeOrder() const
{
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    KeyFlags& flags = m_keyFlags;
    const int count = m_nodes->Count();
    const auto size = static_cast<std::size_t>(count);
    // Nodes without a latest time yet count as 0.
    const std::vector<float>* times = &m_latestTimes;
    if (m_latestTimes.size() < size) {
        m_paddedTimes.assign(size, 0.0f);
        std::copy(m_latestTimes.begin(), m_latestTimes.end(), m_paddedTimes.begin());
        times = &m_paddedTimes;
    }
    const float* latest = times->data();
    // Given no duplicate NewIDs, as the caller checks.
    const PassOrder* ranks = links.Forward() ? nullptr : RankedPasses();
    if (!links.Forward() && !ranks)
        return false;
    const std::uint64_t revisions[4]
        = {m_nodes->OrderRevision(), m_works->StructureRevision(), m_works->ValueRevision(), m_timesRevision};
    const bool chainOnKept = links.Forward() && m_chainOnKept && times == &m_latestTimes
        && std::equal(std::begin(revisions), std::end(revisions), std::begin(m_chainOnRevisions));
    if (links.Forward() && !chainOnKept)
        m_latestBasis.valid = false;
    const KeyBasis& basis = m_keyBasis;
    const bool update = basis.valid && basis.epoch == graph.ChangeEpoch()
        && basis.nodeOrder == m_nodes->OrderRevision() && times == &m_latestTimes && (chainOnKept || !links.Forward())
        && flags.chainOn.size() == size && flags.chainBack.size() == size;
    if (!update) {
        flags.chainOn.resize(size);
        flags.chainBack.resize(size);
    }
    char* chainOn = flags.chainOn.data();
    char* chainBack = flags.chainBack.data();
    const auto passes = [&](const auto& positions) {
        // chainOn is found against the order, each node after the end nodes
        // of its works; chainBack along it, after their start nodes.
        const auto chainPass = [&]<bool Onward>(int from, int visitLimit) {
            char* const chain = Onward ? chainOn : chainBack;
            SweepMarked(positions, !Onward, from, visitLimit, [&](int k, auto mark) {
                const char flag = ChainAt<Onward>(Onward ? links.From(k) : links.Into(k), latest, chain, latest[k]);
                if (flag == chain[k])
                    return;
                chain[k] = flag;
                for (const IndexedLinks::Link& link : Onward ? links.Into(k) : links.From(k))
                    if (link.other >= 0)
                        mark(positions.PositionOf(link.other));
            });
        };
        const auto changes = graph.ChangesFrom(update ? basis.logged : graph.ChangeCount());
        const auto slotPosition = [&](int slot) { return positions.PositionOf(graph.IndexOfSlot(slot)); };
        // A node's chainOn reads its own latest time and those of its works'
        // end nodes, its chainBack those of its works' start nodes: each is
        // redone for the nodes whose latest time changed, the nodes that
        // read those, and the nodes of changed works.
        const auto pushChanged = [&](bool chainOn) {
            BeginPending(count);
            if (!update)
                return;
            for (const int slot : m_latestChanged) {
                const int k = graph.IndexOfSlot(slot);
                Push(positions.PositionOf(k));
                for (const IndexedLinks::Link& link : chainOn ? links.Into(k) : links.From(k))
                    if (link.other >= 0)
                        Push(positions.PositionOf(link.other));
            }
            for (const ScheduleGraph::ValueChange& change : changes) {
                const int slot = chainOn ? change.priorSlot : change.nextSlot;
                if (slot >= 0)
                    Push(slotPosition(slot));
            }
        };
        if (!chainOnKept) {
            pushChanged(true);
            chainPass.template operator()<true>(count - 1, update ? count / 8 : -1);
        }
        pushChanged(false);
        chainPass.template operator()<false>(0, update ? count / 8 : -1);
    };
    if (ranks)
        passes(RankPositions{*ranks, graph});
    else
        passes(IndexPositions{});
    for (const int slot : m_latestChanged)
        m_latestChangedMark[static_cast<std::size_t>(slot)] = 0;
    m_latestChanged.clear();
    m_latestChangedMark.resize(size, 0);
    m_keyBasis = {times == &m_latestTimes, graph.ChangeEpoch(), graph.ChangeCount(), m_nodes->OrderRevision()};
    return true;
}

void TVYRNetworkAddNodeWork::KeyWorksDepthFirst() const
{
    m_chainOnKept = false;
    m_latestBasis.valid = false;
    const ScheduleGraph& graph = Graph();
    KeyFlags& flags = m_keyFlags;
    const int workCount = m_works->Count();
    std::vector<char> scheduled(static_cast<std::size_t>(workCount));
    flags.zeroFloat.assign(static_cast<std::size_t>(workCount), 0);
    for (int w = 0; w < workCount; ++w) {
        const int start = graph.PriorSlot(w);
        const int end = graph.NextSlot(w);
        const bool both = start >= 0 && end >= 0;
        scheduled[static_cast<std::size_t>(w)] = both;
        flags.zeroFloat[static_cast<std::size_t>(w)] = both
            && LatestAt(graph.IndexOfSlot(end)) - LatestAt(graph.IndexOfSlot(start)) - graph.Duration(w)
                    - graph.Interval(w)
                == 0.0f;
    }
    const auto chainEnds = [&](bool forward, std::vector<char>& reaches) {
        const auto keyCount = static_cast<std::size_t>(graph.KeyCount());
        std::vector<char> state(keyCount, unvisited);
        reaches.assign(keyCount, 0);
        struct Frame {
            int key;
            std::size_t next;
            bool anyWork;
        };
        std::vector<Frame> stack;
        for (int root = 0; root < graph.KeyCount(); ++root) {
            if (state[static_cast<std::size_t>(root)] != unvisited)
                continue;
            state[static_cast<std::size_t>(root)] = visiting;
            stack.push_back({root, 0, false});
            while (!stack.empty()) {
                Frame& frame = stack.back();
                const auto works = forward ? graph.FromKey(frame.key) : graph.IntoKey(frame.key);
                int descend = -1;
                bool found = false;
                while (frame.next < works.size()) {
                    const int work = works[frame.next];
                    const auto w = static_cast<std::size_t>(work);
                    if (scheduled[w]) {
                        frame.anyWork = true;
                        const int other = forward ? graph.NextKey(work) : graph.PriorKey(work);
                        const char otherState = state[static_cast<std::size_t>(other)];
                        if (flags.zeroFloat[w] && otherState == unvisited) {
                            descend = other;
                            break;
                        }
                        if (flags.zeroFloat[w] && otherState == visited && reaches[static_cast<std::size_t>(other)]) {
                            found = true;
                            break;
                        }
                    }
                    ++frame.next;
                }
                if (descend >= 0) {
                    state[static_cast<std::size_t>(descend)] = visiting;
                    stack.push_back({descend, 0, false});
                    continue;
                }
                const auto done = static_cast<std::size_t>(frame.key);
                reaches[done] = found || !frame.anyWork;
                state[done] = visited;
                stack.pop_back();
            }
        }
    };
    chainEnds(true, flags.chainOn);
    chainEnds(false, flags.chainBack);
}

bool TVYRNetworkAddNodeWork::IsKeyWork(const TWorkItem& work) const
{
    if (&work.Collection() != m_works.get())
        return false;
    ComputeKeyWorks();
    const ScheduleGraph& graph = Graph();
    const int w = work.Index();
    if (!m_keyFlags.byIndex)
        return m_keyFlags.zeroFloat[static_cast<std::size_t>(w)]
            && m_keyFlags.chainOn[static_cast<std::size_t>(graph.NextKey(w))]
            && m_keyFlags.chainBack[static_cast<std::size_t>(graph.PriorKey(w))];
    const int startSlot = graph.PriorSlot(w);
    const int endSlot = graph.NextSlot(w);
    if (startSlot < 0 || endSlot < 0)
        return false;
    const int start = graph.IndexOfSlot(startSlot);
    const int end = graph.IndexOfSlot(endSlot);
    return LatestAt(end) - LatestAt(start) - graph.Duration(w) - graph.Interval(w) == 0.0f
        && m_keyFlags.chainOn[static_cast<std::size_t>(end)] && m_keyFlags.chainBack[static_cast<std::size_t>(start)];
}

bool TVYRNetworkAddNodeWork::HasNoPathTo(int a, int b) const
{
    const NetworkIndex& index = LookupIndex();
    const int from = index.KeyOf(b);
    if (from < 0)
        return true;
    std::vector<char> seen(static_cast<std::size_t>(index.KeyCount()), 0);
    std::vector<int> pending{from};
    seen[static_cast<std::size_t>(from)] = 1;
    while (!pending.empty()) {
        const int key = pending.back();
        pending.pop_back();
        for (const TWorkItem* work : index.WorksFrom(key)) {
            if (work->NextNode() == a)
                return false;
            const int next = NetworkIndex::NextKey(*work);
            if (!seen[static_cast<std::size_t>(next)]) {
                seen[static_cast<std::size_t>(next)] = 1;
                pending.push_back(next);
            }
        }
    }
    return true;
}

bool TVYRNetworkAddNodeWork::IsPredecessor(const TNodeItem* node, const TNodeItem* other) const
{
    if (!node)
        return false;
    const NetworkIndex& index = LookupIndex();
    const int from = index.KeyOf(node->NewID());
    if (from < 0)
        return false;
    std::vector<char> seen(static_cast<std::size_t>(index.KeyCount()), 0);
    std::vector<int> pending{from};
    seen[static_cast<std::size_t>(from)] = 1;
    while (!pending.empty()) {
        const int key = pending.back();
        pending.pop_back();
        for (const TWorkItem* work : index.WorksInto(key)) {
            const TNodeItem* start = index.NodeOfKey(NetworkIndex::PriorKey(*work));
            if (!start)
                continue;
            if (start == other)
                return true;
            const int previous = NetworkIndex::PriorKey(*work);
            if (!seen[static_cast<std::size_t>(previous)]) {
                seen[static_cast<std::size_t>(previous)] = 1;
                pending.push_back(previous);
            }
        }
    }
    return false;
}

void TVYRNetworkAddNodeWork::CheckLinks(bool& rising, bool& forward) const
{
    // Each work is listed once at the first node of its start NewID.
    const IndexedLinks& links = Graph().Links();
    rising = forward = true;
    for (int k = 0; k < links.NodeCount() && rising; ++k) {
        if (!links.OwnsFrom(k))
            continue;
        const float start = m_earliestTimes[static_cast<std::size_t>(k)];
        for (const IndexedLinks::Link& link : links.From(k)) {
            if (link.other < 0 || link.other == k)
                continue;
            rising = m_earliestTimes[static_cast<std::size_t>(link.other)] >= start;
            forward = forward && k < link.other;
            if (!rising)
                break;
        }
    }
}

void TVYRNetworkAddNodeWork::LinksRiseForward(bool& rising, bool& forward) const
{
    const IndexedLinks& links = Graph().Links();
    const RisingSeen& seen = m_risingSeen;
    const bool known = seen.known && seen.times == m_earliestRevision && seen.nodeOrder == m_nodes->OrderRevision()
        && seen.links == m_works->StructureRevision();
    if (known && (links.Forward() || !seen.rising)) {
        rising = seen.rising;
        forward = links.Forward();
    } else {
        CheckLinks(rising, forward);
    }
}

std::vector<std::vector<int>> TVYRNetworkAddNodeWork::ReachingMembers(std::span<const int> members,
                                                                      GroupScratch& scratch) const
{
    // For each member, the members from which a chain of works inside the
    // group leads to it.
    const IndexedLinks& links = Graph().Links();
    std::vector<std::vector<int>> reachedBy(members.size());
    std::vector<int> pending;
    for (std::size_t m = 0; m < members.size(); ++m) {
        const int stamp = ++scratch.stamp;
        pending.assign(1, members[m]);
        scratch.seen[static_cast<std::size_t>(members[m])] = stamp;
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            for (const IndexedLinks::Link& link : links.Into(node)) {
                if (link.other < 0)
                    continue;
                const auto start = static_cast<std::size_t>(link.other);
                if (scratch.position[start] < 0 || scratch.seen[start] == stamp)
                    continue;
                scratch.seen[start] = stamp;
                reachedBy[m].push_back(scratch.position[start]);
                pending.push_back(link.other);
            }
        }
    }
    return reachedBy;
}

std::vector<std::vector<int>> TVYRNetworkAddNodeWork::DirectPredecessors(std::span<const int> members,
                                                                         const GroupScratch& scratch) const
{
    const IndexedLinks& links = Graph().Links();
    std::vector<std::vector<int>> reachedBy(members.size());
    for (std::size_t m = 0; m < members.size(); ++m)
        for (const IndexedLinks::Link& link : links.Into(members[m])) {
            if (link.other < 0 || link.other == members[m])
                continue;
            const int position = scratch.position[static_cast<std::size_t>(link.other)];
            if (position >= 0)
                reachedBy[m].push_back(position);
        }
    return reachedBy;
}

bool TVYRNetworkAddNodeWork::ChainsMeetOffsets(std::span<const int> members, std::span<const float> offsets,
                                               const GroupScratch& scratch) const
{
    // Members linked each to the next form runs in which every member
    // reaches all after it; the rules then hold when every link inside the
    // group runs forward and no member has a smaller Offset than a member of
    // an earlier run.
    const IndexedLinks& links = Graph().Links();
    float earlierRuns = -std::numeric_limits<float>::infinity();
    float run = offsets[0];
    for (std::size_t m = 0; m < members.size(); ++m) {
        bool joined = false;
        for (const IndexedLinks::Link& link : links.Into(members[m])) {
            if (link.other < 0)
                continue;
            const int position = scratch.position[static_cast<std::size_t>(link.other)];
            if (position > static_cast<int>(m))
                return false;
            joined = joined || position + 1 == static_cast<int>(m);
        }
        if (m > 0 && !joined) {
            earlierRuns = std::max(earlierRuns, run);
            run = offsets[m];
        }
        run = std::max(run, offsets[m]);
        if (offsets[m] < earlierRuns)
            return false;
    }
    return true;
}

bool TVYRNetworkAddNodeWork::OrderEqualTimes(std::vector<int>& order, bool resorted, Places sorted) const
{
    const std::size_t count = order.size();
    const auto timeOf = [&](int node) { return m_earliestTimes[static_cast<std::size_t>(node)]; };
    const ScheduleGraph& graph = Graph();
    const IndexedLinks& links = graph.Links();
    m_groupsOutcome = {};
    std::vector<std::pair<std::size_t, std::size_t>>& groups = m_groups;
    groups.clear();
    bool anyGroup = false;
    for (std::size_t i = 1; i < count && !anyGroup; ++i)
        anyGroup = timeOf(order[i]) == timeOf(order[i - 1]);
    if (!anyGroup)
        return true;
    bool rising = true;
    bool forward = false;
    LinksRiseForward(rising, forward);
    m_groupsOutcome.linksChecked = true;
    m_groupsOutcome.rising = rising;
    // Links that run forward in the current order still do after a sort
    // that moved nothing, and, where each work is listed once, after the
    // sort by time, which keeps the current order among equal times.
    forward = forward && (!resorted || links.Unique());
    m_groupsOutcome.forward = forward;
    // With one Offset for every node, where no time falls along a work and
    // every link runs forward, every group is in order as it stands.
    if (rising && forward && graph.OffsetsEqual())
        return true;
    // The groups to order: those the last sort left as they are meet the
    // rules again (see SortedGroupsKnown), and stay.
    const bool groupsSorted = SortedGroupsKnown(rising);
    // The time at each place of the order, read without going through it:
    // the sort left the times by place over the places it changed, and
    // every other node is in its own place.
    const auto placeTime = [&](std::size_t p) {
        return p - sorted.begin < m_sortedTimes.size() ? m_sortedTimes[p - sorted.begin] : m_earliestTimes[p];
    };
    // Such a group whose members and neighbours all keep their places and
    // times is one the last sort left: only the groups around the places
    // that the sort changed or whose times did are looked at.
    Places around{0, count};
    if (groupsSorted) {
        const auto [changedBegin, changedEnd] = ChangedTimes(m_earliestTimes, m_previousEarliest);
        around = {changedBegin, changedEnd};
        if (resorted)
            around = changedBegin < changedEnd
                ? Places{std::min(changedBegin, sorted.begin), std::max(changedEnd, sorted.end)}
                : sorted;
        if (around.begin < around.end) {
            around.begin -= around.begin > 0;
            around.end += around.end < count;
            while (around.begin > 0 && placeTime(around.begin - 1) == placeTime(around.begin))
                --around.begin;
            while (around.end < count && placeTime(around.end) == placeTime(around.end - 1))
                ++around.end;
        }
    }
    // The places where a run of places holding the same time as the place
    // before starts and ends, noted without a branch on the comparison
    // (where a part of the network shifts against the rest, groups of two
    // may come at every other place): each pair of them bounds a group.
    std::vector<int>& edges = m_groupEdges;
    edges.resize(around.end - around.begin + 1);
    std::size_t edgeCount = 0;
    bool inGroup = false;
    for (std::size_t p = around.begin + 1; p < around.end; ++p) {
        const bool joins = placeTime(p) == placeTime(p - 1);
        edges[edgeCount] = static_cast<int>(p);
        edgeCount += joins != inGroup;
        inGroup = joins;
    }
    if (inGroup)
        edges[edgeCount++] = static_cast<int>(around.end);
    for (std::size_t k = 0; k < edgeCount; k += 2) {
        const auto i = static_cast<std::size_t>(edges[k]) - 1;
        const auto j = static_cast<std::size_t>(edges[k + 1]);
        if (!(groupsSorted
              && GroupAsSorted(std::span<const int>(order.data() + i, j - i), m_earliestTimes, m_previousEarliest)))
            groups.emplace_back(i, j);
    }
    // When some work ends at an earlier time than it starts, chains between
    // members of a group may leave it and come back through such a work;
    // every member that reaches another then decides.
    // The pass in order or along ranks found the nodes into which a work
    // falls.
    ReachThroughFalls& fallingReach = m_reachThroughFalls;
    const PassBasis& basis = m_earliestBasis;
    const bool fallsKnown = basis.valid && basis.epoch == graph.ChangeEpoch()
        && basis.nodeOrder == m_nodes->OrderRevision() && m_fallsInto.size() == count;
    if (!rising)
        fallingReach.Prepare(graph, !NodeLookup().HasDuplicateNewIDs(), m_earliestTimes, order, groups,
                             [this] { return RankedIndices(); },
                             fallsKnown ? std::span<const char>(m_fallsInto) : std::span<const char>());

    // Kept between calls: every group leaves its places at -1.
    GroupScratch& scratch = m_groupScratch;
    if (scratch.position.size() != count || scratch.stamp > std::numeric_limits<int>::max() / 2) {
        scratch.position.assign(count, -1);
        scratch.seen.assign(count, 0);
        scratch.stamp = 0;
    }
    std::vector<float> offsets;
    bool rulesMet = true;
    // Where every node has the same Offset, it is read once, not per group.
    const float sharedOffset = graph.OffsetsEqual() ? graph.NodeOffset(graph.SlotOfIndex(0)) : 0.0f;
    const auto offsetOf = [&](int node) {
        return graph.OffsetsEqual() ? sharedOffset : graph.NodeOffset(graph.SlotOfIndex(node));
    };
    for (const auto& [i, j] : groups) {
        const std::span<int> members(order.data() + i, j - i);
        // Two members need only whether each reaches the other: inside the
        // group that is a direct link; else the search through falls found it.
        if (members.size() == 2) {
            const float pair[2] = {offsetOf(members[0]), offsetOf(members[1])};
            if ((graph.OffsetsEqual() || pair[0] == pair[1]) && rising && forward)
                continue;
            const auto reaches = [&](int from, int to) {
                if (!rising)
                    return fallingReach.Reaches(from, to);
                const auto into = links.Into(to);
                return std::any_of(into.begin(), into.end(), [&](const IndexedLinks::Link& link) {
                    return link.other == from;
                });
            };
            // Whether the first reaches the second matters only where the
            // second reaches the first too or has the smaller Offset.
            const bool secondReaches = reaches(members[1], members[0]);
            const bool firstReaches = (secondReaches || pair[1] < pair[0]) && reaches(members[0], members[1]);
            if (SecondOfPairFirst(pair[0], pair[1], firstReaches, secondReaches, rulesMet)) {
                std::swap(members[0], members[1]);
                m_groupsOutcome.groupsKept = false;
            }
            continue;
        }
        if (graph.OffsetsEqual()) {
            offsets.assign(members.size(), sharedOffset);
        } else {
            offsets.resize(members.size());
            for (std::size_t m = 0; m < members.size(); ++m)
                offsets[m] = graph.NodeOffset(graph.SlotOfIndex(members[m]));
        }
        const bool equalOffsets = graph.OffsetsEqual()
            || std::all_of(offsets.begin(), offsets.end(), [&](float o) { return o == offsets[0]; });
        // Most groups are in order already: with equal offsets and times
        // that never fall along a work, that holds when every link inside
        // the group runs forward.
        if (equalOffsets && rising && forward)
            continue;
        for (std::size_t m = 0; m < members.size(); ++m)
            scratch.position[static_cast<std::size_t>(members[m])] = static_cast<int>(m);
        const auto release = [&] {
            for (const int node : members)
                scratch.position[static_cast<std::size_t>(node)] = -1;
        };

        if (equalOffsets && rising) {
            bool inOrder = true;
            for (std::size_t m = 0; m < members.size() && inOrder; ++m)
                for (const IndexedLinks::Link& link : links.Into(members[m])) {
                    if (link.other >= 0 && scratch.position[static_cast<std::size_t>(link.other)] > static_cast<int>(m)) {
                        inOrder = false;
                        break;
                    }
                }
            if (inOrder) {
                release();
                continue;
            }
        }
        if (rising && !equalOffsets && ChainsMeetOffsets(members, offsets, scratch)) {
            release();
            continue;
        }
        if (!rising && std::is_sorted(offsets.begin(), offsets.end())
            && fallingReach.NoneReachesEarlier(members, scratch.position)) {
            release();
            continue;
        }
        // With equal offsets the direct links decide; otherwise every
        // member that reaches another does.
        std::vector<std::vector<int>> reachedBy;
        if (!rising)
            reachedBy = fallingReach.GroupReach(members, scratch.position);
        else if (equalOffsets)
            reachedBy = DirectPredecessors(members, scratch);
        else
            reachedBy = ReachingMembers(members, scratch);
        release();
        // A group whose links all run forward and whose offsets ascend
        // already meets every rule in its current order.
        bool inOrder = std::is_sorted(offsets.begin(), offsets.end());
        for (std::size_t m = 0; m < members.size() && inOrder; ++m)
            inOrder = std::all_of(reachedBy[m].begin(), reachedBy[m].end(),
                                  [&](int position) { return position < static_cast<int>(m); });
        if (inOrder)
            continue;
        const std::vector<int> placed = OrderEqualTimeGroup(offsets, reachedBy, rulesMet);
        std::vector<int> reordered(members.size());
        for (std::size_t m = 0; m < members.size(); ++m) {
            reordered[m] = members[static_cast<std::size_t>(placed[m])];
            m_groupsOutcome.groupsKept = m_groupsOutcome.groupsKept && placed[m] == static_cast<int>(m);
        }
        std::copy(reordered.begin(), reordered.end(), members.begin());
    }
    return rulesMet;
}

bool TVYRNetworkAddNodeWork::SortedGroupsKnown(bool rising) const
{
    // Which members of a group reach which depends only on the links where
    // some work falls in time, and on the links inside the group where none
    // does; the order the rules give, on that and the offsets: a group whose
    // members, order and times are those the last sort left meets the rules
    // again, and stays as it is.
    const SortBasis& basis = m_sortBasis;
    return basis.rulesMet && basis.rising == rising && basis.nodeOrder == m_nodes->OrderRevision()
        && basis.times == m_previousEarliestRevision && m_previousEarliest.size() == m_earliestTimes.size()
        && basis.nodeValues == m_nodes->ValueRevision() && basis.epoch == Graph().ChangeEpoch()
        && !NodeLookup().HasDuplicateNewIDs();
}

TVYRNetworkAddNodeWork::Places TVYRNetworkAddNodeWork::StableSortByTime(std::vector<int>& order) const
{
    // order holds node indices in their current places, each its own
    // place, so that the times are read by place. Only nodes between the
    // first and the last fall in time can move, with those of the sorted
    // ends whose times lie within the times there.
    const float* const times = m_earliestTimes.data();
    const auto timeOf = [&](std::size_t i) { return times[i]; };
    const std::size_t count = order.size();
    const std::size_t lastOfHead = EndOfAscent(times, count) - 1;
    m_sortedTimes.clear();
    if (lastOfHead + 1 >= count)
        return {};
    const std::size_t firstOfTail = StartOfAscent(times, count);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float lowest = First(times + lastOfHead + 1, times + firstOfTail + 1, infinity, std::less<float>());
    const float highest = First(times + lastOfHead, times + firstOfTail, -infinity, std::greater<float>());
    // The head and the tail ascend: the nodes there that stay are found by
    // halving.
    const auto begin = static_cast<std::size_t>(std::upper_bound(times, times + lastOfHead, lowest) - times);
    const auto end = static_cast<std::size_t>(std::lower_bound(times + firstOfTail, times + count, highest) - times);

    std::vector<int>& kept = m_keptNodes;
    std::vector<int>& moved = m_movedNodes;
    kept.resize(end - begin);
    moved.resize(end - begin);
    std::size_t keptCount = 0;
    std::size_t movedCount = 0;
    // Puts node i into kept or moved without a branch: kept and moved
    // nodes alternate irregularly where a part of the network shifts
    // against the rest.
    const auto split = [&](std::size_t i, bool keep) {
        kept[keptCount] = static_cast<int>(i);
        moved[movedCount] = static_cast<int>(i);
        keptCount += keep;
        movedCount += !keep;
    };
    const auto merge = [&] {
        kept.resize(keptCount);
        moved.resize(movedCount);
        StableSortNodesByTime(moved, times);
        m_sortedTimes.resize(end - begin);
        MergeByTime(kept, moved, times, order.data() + begin, m_sortedTimes.data());
    };

    // The nodes whose times the last pass left as they were, in their
    // order, are mostly still in order by time (those that moved by the
    // same amount as well): where they are, the two only need merging, the
    // earlier place first among equal times.
    if (m_previousEarliest.size() == m_earliestTimes.size()) {
        const float* const before = m_previousEarliest.data();
        float largest = -std::numeric_limits<float>::infinity();
        bool keptInOrder = true;
        for (std::size_t i = begin; i < end; ++i) {
            const float time = times[i];
            const bool same = std::bit_cast<std::uint32_t>(time) == std::bit_cast<std::uint32_t>(before[i]);
            keptInOrder &= !same | (time >= largest);
            largest = same ? time : largest;
            split(i, same);
        }
        if (keptInOrder) {
            merge();
            return {begin, end};
        }
        keptCount = 0;
        movedCount = 0;
    }

    // Else, as after most edits most nodes keep their place: those not
    // earlier than any node before them nor later than any node after them
    // stay as they are, only the others are sorted, and both are merged.
    std::vector<float>& smallestAfter = m_smallestAfter;
    smallestAfter.resize(end - begin);
    float smallest = std::numeric_limits<float>::infinity();
    for (std::size_t i = end; i-- > begin;) {
        smallest = std::min(smallest, timeOf(i));
        smallestAfter[i - begin] = smallest;
    }
    float largest = -std::numeric_limits<float>::infinity();
    for (std::size_t i = begin; i < end; ++i) {
        const float time = timeOf(i);
        const bool inPlace = (time >= largest) & (i + 1 == end || time <= smallestAfter[i + 1 - begin]);
        largest = std::max(largest, time);
        split(i, inPlace);
    }
    merge();
    return {begin, end};
}

void TVYRNetworkAddNodeWork::SortNodes()
{
    const int count = m_nodes->Count();
    m_orderMeetsRules = true;
    if (count < 2) {
        m_sortBasis.rulesMet = false;
        return;
    }
    const std::uint64_t epoch = Graph().ChangeEpoch();
    m_earliestTimes.resize(static_cast<std::size_t>(count), 0.0f);
    m_latestTimes.resize(static_cast<std::size_t>(count), 0.0f);

    // By earliest time, keeping the current order among equal times; then
    // each group of equal times by its links and offsets. The order holds
    // every node in its own place between sorts: only the places the sort
    // or the groups changed are put back after it.
    std::vector<int>& order = m_nodeOrder;
    if (order.size() != static_cast<std::size_t>(count)) {
        order.resize(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), 0);
    }
    const Places sorted = StableSortByTime(order);
    const bool resorted = sorted.begin < sorted.end;
    m_orderMeetsRules = OrderEqualTimes(order, resorted, sorted);
    Places touched = sorted;
    if (!m_groups.empty()) {
        touched.begin = resorted ? std::min(touched.begin, m_groups.front().first) : m_groups.front().first;
        touched.end = std::max(touched.end, m_groups.back().second);
    }

    // Only the stretch from the first to the last node that moved is
    // reordered.
    int first = static_cast<int>(touched.begin);
    int last = static_cast<int>(touched.end);
    while (first < last && order[static_cast<std::size_t>(first)] == first)
        ++first;
    while (last > first && order[static_cast<std::size_t>(last) - 1] == last - 1)
        --last;
    const std::uint64_t before = m_nodes->OrderRevision();
    if (first < last) {
        const std::span<const int> stretch(order.data() + first, static_cast<std::size_t>(last - first));
        // The sort left the earliest times by place. A group only swaps
        // equal times, which are equal bit for bit: a time is 0 or the
        // largest end of the entering works where that is larger, so never
        // -0 nor NaN.
        std::copy(m_sortedTimes.begin(), m_sortedTimes.end(),
                  m_earliestTimes.begin() + static_cast<std::ptrdiff_t>(sorted.begin));
        ReorderStretch(m_latestTimes, first, stretch, m_reorderedTimes);
        // The flags go along with the latest times they were found from.
        const bool chainOnMoves = (m_latestBasis.valid || m_keyBasis.valid)
            && m_keyFlags.chainOn.size() == static_cast<std::size_t>(count);
        const bool flagsMove = chainOnMoves && m_keyBasis.valid && m_keyBasis.nodeOrder == before
            && m_keyFlags.chainBack.size() == static_cast<std::size_t>(count);
        for (std::vector<char>* flags : {&m_keyFlags.chainOn, &m_keyFlags.chainBack}) {
            if (flags == &m_keyFlags.chainOn ? !chainOnMoves : !flagsMove)
                continue;
            ReorderStretch(*flags, first, stretch, m_reorderedFlags);
        }
        // Whether every work rises does not depend on the node order where
        // each work is listed once.
        const bool risingKept = m_risingSeen.known && m_risingSeen.times == m_earliestRevision
            && m_risingSeen.nodeOrder == before && Graph().Links().Unique();
        m_nodes->ReorderNodes(first, stretch);
        m_graph.NodesReordered(first, stretch, *m_nodes);
        ++m_timesRevision;
        ++m_earliestRevision;
        m_nodes->Changed();
        if (risingKept) {
            m_risingSeen.times = m_earliestRevision;
            m_risingSeen.nodeOrder = m_nodes->OrderRevision();
        }
        if (m_earliestBasis.nodeOrder == before)
            m_earliestBasis.nodeOrder = m_nodes->OrderRevision();
        if (chainOnMoves && m_latestBasis.nodeOrder == before)
            m_latestBasis.nodeOrder = m_nodes->OrderRevision();
        else
            m_latestBasis.valid = false;
        m_keyBasis.nodeOrder = m_nodes->OrderRevision();
        m_keyBasis.valid = flagsMove;
        // The stretches moved since the works were last sorted.
        if (m_nodesMoved.to == before && m_worksSortedAt[0] != before) {
            m_nodesMoved.first = std::min(m_nodesMoved.first, first);
            m_nodesMoved.last = std::max(m_nodesMoved.last, last);
        } else {
            m_nodesMoved = {before, 0, first, last};
        }
        m_nodesMoved.to = m_nodes->OrderRevision();
        std::iota(order.begin() + first, order.begin() + last, first);
    }
    // Renumbering twice changes nothing: it is needed only after a move or
    // a change of numbers, and after a move only from the stretch on.
    if (m_renumbered && m_renumberedOrder == before && m_renumberedNumbers == m_nodes->NumbersRevision()
        && first < last)
        RenumberFrom(first, last);
    else if (!m_renumbered || m_renumberedOrder != m_nodes->OrderRevision()
             || m_renumberedNumbers != m_nodes->NumbersRevision())
        RenumberNodes();
    m_sortBasis = {m_orderMeetsRules && m_groupsOutcome.linksChecked, m_groupsOutcome.rising,
                   m_nodes->OrderRevision(), m_earliestRevision, m_nodes->ValueRevision(), epoch};
}

void TVYRNetworkAddNodeWork::RenumberNodes() { RenumberFrom(1, m_nodes->Count()); }

void TVYRNetworkAddNodeWork::RenumberFrom(int first, int last)
{
    m_nodes->Renumber(first, last);
    m_renumbered = true;
    m_renumberedOrder = m_nodes->OrderRevision();
    m_renumberedNumbers = m_nodes->NumbersRevision();
}

void TVYRNetworkAddNodeWork::SortWorks()
{
    m_works->SetUpdateEnabled(false);
    const ScheduleGraph& graph = Graph();
    // The order holds until nodes or works move or a gap changes.
    const std::uint64_t revisions[3] = {m_nodes->OrderRevision(), m_works->OrderRevision(), graph.GapRevision()};
    if (std::equal(std::begin(revisions), std::end(revisions), std::begin(m_worksSortedAt))) {
        m_works->SetUpdateEnabled(true);
        return;
    }
    const int count = m_works->Count();
    const auto byGap = [&](int a, int b) {
        return graph.Interval(a) - graph.Overlap(a) < graph.Interval(b) - graph.Overlap(b);
    };
    // The leaving works of the nodes from first to last, node by node, each
    // node's as its list holds them, by work index and then by G - P where
    // that is out of order, written from out on; gives the end of what it
    // wrote. Each work is listed once, so they fill FromBegin(last) -
    // FromBegin(first) places. A list whose works ascend by index and by the
    // G - P its links hold is already in order.
    const auto writeLeaving = [&](const IndexedLinks& links, int first, int last, int* out) {
        for (int k = first; k < last; ++k) {
            const auto works = links.FromWorks(k);
            if (works.size() <= 1) {
                if (!works.empty())
                    *out++ = works.front();
                continue;
            }
            const auto listed = links.From(k);
            bool ordered = true;
            for (std::size_t i = 1; i < works.size(); ++i)
                ordered = ordered && works[i - 1] < works[i]
                    && listed[i - 1].interval - listed[i - 1].overlap <= listed[i].interval - listed[i].overlap;
            int* const begin = out;
            out = std::copy(works.begin(), works.end(), out);
            if (ordered)
                continue;
            if (!std::is_sorted(begin, out))
                std::sort(begin, out);
            if (!std::is_sorted(begin, out, byGap))
                std::stable_sort(begin, out, byGap);
        }
        return out;
    };
    // m_workOrder keeps the size of the works, so that the order is written
    // into it without clearing it first.
    m_workOrder.resize(static_cast<std::size_t>(count));
    const bool sortedBeforeMove = m_worksSortedAt[1] == m_works->OrderRevision()
        && m_worksSortedAt[2] == graph.GapRevision() && m_nodesMoved.from == m_worksSortedAt[0]
        && m_nodesMoved.to == m_nodes->OrderRevision();
    if (sortedBeforeMove && graph.Links().Unique()) {
        // The works were in order before a stretch of nodes moved, and each
        // is listed once at its start node: the works leaving the stretch
        // follow one another, and only they can move.
        const IndexedLinks& links = graph.Links();
        const int first = links.FromBegin(m_nodesMoved.first);
        const std::span<const int> order(
            m_workOrder.data(),
            writeLeaving(links, m_nodesMoved.first, m_nodesMoved.last, m_workOrder.data()));
        bool moved = false;
        for (std::size_t i = 0; i < order.size() && !moved; ++i)
            moved = order[i] != first + static_cast<int>(i);
        if (moved) {
            m_works->ReorderWorks(first, order);
            m_graph.WorksReordered(first, order, *m_works);
        }
        m_worksSortedAt[0] = m_nodes->OrderRevision();
        m_worksSortedAt[1] = m_works->OrderRevision();
        m_worksSortedAt[2] = graph.GapRevision();
        m_works->SetUpdateEnabled(true);
        return;
    }
    struct Key {
        int start;
        float gap;
    };
    const auto keyOf = [&](int w) {
        // Works whose start node is missing go last.
        const int start = graph.PriorSlot(w);
        return Key{start >= 0 ? graph.IndexOfSlot(start) : m_nodes->Count(), graph.Interval(w) - graph.Overlap(w)};
    };
    const auto less = [](const Key& x, const Key& y) {
        return x.start < y.start || (x.start == y.start && x.gap < y.gap);
    };
    bool sorted = true;
    Key previous{};
    for (int w = 0; w < count && sorted; ++w) {
        const Key key = keyOf(w);
        sorted = w == 0 || !less(key, previous);
        previous = key;
    }
    if (!sorted && graph.Links().Unique()) {
        // Each work is listed once at its start node, so the lists in node
        // order, each by work index and then by G - P where that is out of
        // order, and after them the works without a start node, give the
        // same stable sort without a key per work.
        const IndexedLinks& links = graph.Links();
        const std::span<int> order(m_workOrder);
        const auto listed = writeLeaving(links, 0, links.NodeCount(), order.data()) - order.data();
        if (listed < count) {
            auto out = order.begin() + listed;
            for (int w = 0; w < count; ++w)
                if (graph.PriorSlot(w) < 0)
                    *out++ = w;
            if (!std::is_sorted(order.begin() + listed, order.end(), byGap))
                std::stable_sort(order.begin() + listed, order.end(), byGap);
        }
        m_works->ReorderWorks(order);
        m_graph.WorksReordered(order, *m_works);
    } else if (!sorted) {
        // A stable sort by start node, by counting, then by G - P within
        // each start node where that is out of order.
        const auto nodes = static_cast<std::size_t>(m_nodes->Count());
        std::vector<int> first(nodes + 2, 0);
        std::vector<Key> keys(static_cast<std::size_t>(count));
        for (int w = 0; w < count; ++w) {
            keys[static_cast<std::size_t>(w)] = keyOf(w);
            ++first[static_cast<std::size_t>(keys[static_cast<std::size_t>(w)].start) + 1];
        }
        for (std::size_t k = 0; k + 1 < first.size(); ++k)
            first[k + 1] += first[k];
        std::vector<int> order(static_cast<std::size_t>(count));
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int w = 0; w < count; ++w)
            order[static_cast<std::size_t>(fill[static_cast<std::size_t>(keys[static_cast<std::size_t>(w)].start)]++)] = w;
        const auto byGap = [&](int a, int b) {
            return keys[static_cast<std::size_t>(a)].gap < keys[static_cast<std::size_t>(b)].gap;
        };
        for (std::size_t k = 0; k + 1 < first.size(); ++k) {
            const auto begin = order.begin() + first[k];
            const auto end = order.begin() + first[k + 1];
            if (!std::is_sorted(begin, end, byGap))
                std::stable_sort(begin, end, byGap);
        }
        m_works->ReorderWorks(order);
        m_graph.WorksReordered(order, *m_works);
    }
    m_worksSortedAt[0] = m_nodes->OrderRevision();
    m_worksSortedAt[1] = m_works->OrderRevision();
    m_worksSortedAt[2] = graph.GapRevision();
    m_works->SetUpdateEnabled(true);
}

void TVYRNetworkAddNodeWork::BuildOffsetPoints()
{
    ++m_offsetPointsRevision;
    m_offsetPoints.clear();
    const int count = m_nodes->Count();
    for (int i = 0, j = 0; i < count; i = j) {
        const float time = TimeAt(m_earliestTimes, m_nodes->Items(i));
        float chosen = 0.0f;
        for (j = i; j < count && TimeAt(m_earliestTimes, m_nodes->Items(j)) == time; ++j) {
            const float offset = m_nodes->Items(j)->Offset();
            if (std::fabs(offset) > std::fabs(chosen))
                chosen = offset;
        }
        if (chosen != 0.0f)
            m_offsetPoints.push_back({time, chosen});
    }
}

} // namespace network
