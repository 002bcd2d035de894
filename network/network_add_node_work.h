// First layer of the network control: it owns the node and work collections,
// turns their change reports into recomputation, repaint and notification,
// keeps the selection, and computes the schedule (earliest and latest times,
// floats, critical works, the node and work orders). The drawing and editing
// layers derive from it and attach through the virtual operations.
#pragma once

#include "network/network_index.h"
#include "network/nodes.h"
#include "network/pass_order.h"
#include "network/reach_through_falls.h"
#include "network/schedule_graph.h"
#include "network/works.h"
#include "platform/window_services.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace network {

struct TOffsetPoint {
    float Time = 0.0f;
    float Offset = 0.0f;
    friend bool operator==(const TOffsetPoint&, const TOffsetPoint&) = default;
};

class TVYRNetworkAddNodeWork {
public:
    using TNotifyEvent = std::function<void(TVYRNetworkAddNodeWork& sender)>;

    // A network with one node on row 101. Messages and repaints go to the
    // services of the host, which outlive the control.
    explicit TVYRNetworkAddNodeWork(platform::WindowServices& services);
    TVYRNetworkAddNodeWork(const TVYRNetworkAddNodeWork&) = delete;
    TVYRNetworkAddNodeWork& operator=(const TVYRNetworkAddNodeWork&) = delete;
    virtual ~TVYRNetworkAddNodeWork();

    TNodes& Nodes() { return *m_nodes; }
    const TNodes& Nodes() const { return *m_nodes; }
    void SetNodes(const TNodes& source) { m_nodes->Assign(source); }
    TWorks& Works() { return *m_works; }
    const TWorks& Works() const { return *m_works; }
    void SetWorks(const TWorks& source) { m_works->Assign(source); }

    bool Modified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }

    const TNotifyEvent& OnNetChanged() const { return m_onNetChanged; }
    void SetOnNetChanged(TNotifyEvent handler) { m_onNetChanged = std::move(handler); }

    // While loading from a stream no change is reported.
    bool Loading() const { return m_loading; }
    void SetLoading(bool value) { m_loading = value; }

    platform::WindowServices& Services() const { return m_services; }
    // A refusal shown to the user.
    void ShowMessage(const QString& text) const { m_services.ShowMessage(text); }

    // Seams of the drawing and editing layers. Invalidate asks the host to
    // repaint the whole control.
    virtual void Invalidate();
    virtual void NodeSelectChanged(TNodeItem* node);
    virtual void WorkSelectChanged(TWorkItem* work);
    virtual void RearrangeWithOffsets();
    virtual void Rearrange();
    virtual void RecalcTimes();
    virtual void RecalcNetwork();
    virtual void HideHandles();

    TNodeItem& AddNode(int row, float offset);
    // Inserts a node at index; row and offset are stored as given.
    TNodeItem& InsertNode(int index, int row, float offset);
    void SelectItems(TNodeItem* node, TWorkItem* work, bool add);
    void DoNetChanged();

    // Works at a node in collection order, counted from 1.
    int CountWorksInto(int newID) const;
    int CountWorksFrom(int newID) const;
    TWorkItem* GetWorkInto(int newID, int n) const;
    TWorkItem* GetWorkFrom(int newID, int n) const;
    int CountInWorks(const TNodeItem* node) const;
    TWorkItem* GetInWork(const TNodeItem* node, int n) const;
    int CountOutWorks(const TNodeItem* node) const;
    TWorkItem* GetOutWork(const TNodeItem* node, int n) const;

    int GetMaxRow() const;
    int GetMinRow() const;

    // Schedule. Times are days from the project start, one entry per node in
    // collection order.
    const std::vector<float>& EarliestTimes() const { return m_earliestTimes; }
    const std::vector<float>& LatestTimes() const { return m_latestTimes; }
    const std::vector<TOffsetPoint>& OffsetPoints() const { return m_offsetPoints; }
    // Bumped by every BuildOffsetPoints, so that layers above can keep what
    // they derive from the pairs.
    std::uint64_t OffsetPointsRevision() const { return m_offsetPointsRevision; }

    void CalcEarliestTimes();
    void CalcLatestTimes();
    float GetTotalTime() const;
    float GetNodeEarliest(const TNodeItem* node) const;
    float GetNodeLatest(const TNodeItem* node) const;
    float GetWorkEarliestStart(const TWorkItem& work) const;
    float GetWorkEarliestFinish(const TWorkItem& work) const;
    float GetWorkLatestStart(const TWorkItem& work) const;
    float GetWorkLatestFinish(const TWorkItem& work) const;
    float GetWorkFreeTime(const TWorkItem& work) const;
    float GetWorkTotalFloat(const TWorkItem& work) const;
    bool IsKeyWork(const TWorkItem& work) const;
    // True when no chain of works leads from node b to node a.
    bool HasNoPathTo(int a, int b) const;
    // True when other reaches node along works.
    bool IsPredecessor(const TNodeItem* node, const TNodeItem* other) const;
    void SortNodes();
    void RenumberNodes();
    void SortWorks();
    void BuildOffsetPoints();

    // The NewID index of the current nodes and works, refreshed on demand:
    // NodeLookup finds nodes by NewID, LookupIndex also lists the works at
    // each NewID.
    const NetworkIndex& NodeLookup() const;
    const NetworkIndex& LookupIndex() const;

protected:
    // Drops what the next passes would update instead of redoing every node,
    // and the reach through falling works kept by slot, so that they give
    // the results of whole passes to compare with.
    void ForgetKeptPasses();

private:
    // Runs the recomputation until the node and work orders stop moving.
    void RecalcUntilSettled();
    const ScheduleGraph& Graph() const;
    TNodeItem* PriorNodeOf(const TWorkItem& work) const;
    TNodeItem* NextNodeOf(const TWorkItem& work) const;
    static float TimeAt(const std::vector<float>& times, const TNodeItem* node);
    // Per-node scratch arrays of SortNodes: a node's place in the group
    // being ordered (-1 outside it) and the search that saw it last.
    struct GroupScratch {
        std::vector<int> position;
        std::vector<int> seen;
        int stamp = 0;
    };
    // What the last OrderEqualTimes found: linksChecked when it had groups
    // and so tested the links, rising as CheckLinks gave it, forward when
    // every link runs forward in the order it left, groupsKept when it left
    // every group of equal times in the order it found it.
    struct GroupsOutcome {
        bool linksChecked = false;
        bool rising = false;
        bool forward = false;
        bool groupsKept = true;
    };
    // A [begin, end) range of places in the node order.
    struct Places {
        std::size_t begin = 0, end = 0;
    };
    // Sorts order (every node in its own place) by earliest time, keeping
    // the current order among equal times. Returns the places it may have
    // changed, empty where the times were in order.
    Places StableSortByTime(std::vector<int>& order) const;
    // Renumbers from node first on, up to the first node from last on that
    // keeps its number, where the numbers before were renumbered already.
    void RenumberFrom(int first, int last);
    // True when every group's new order meets the ordering rules, so that
    // sorting it again moves nothing. sorted: the places the sort by time
    // changed. Leaves in m_groups the groups it looked at.
    bool OrderEqualTimes(std::vector<int>& order, bool resorted, Places sorted) const;
    // Whether a group the last sort left, found again with the same members
    // in the same order and times, may stay as it is (see SortBasis), with
    // m_previousEarliest holding the times that sort went by.
    bool SortedGroupsKnown(bool rising) const;
    std::vector<std::vector<int>> ReachingMembers(std::span<const int> members, GroupScratch& scratch) const;
    std::vector<std::vector<int>> DirectPredecessors(std::span<const int> members,
                                                     const GroupScratch& scratch) const;
    // On a network where no work falls back in time: whether the group's
    // current order meets every rule, judged from its direct links alone
    // (false may also mean that it cannot tell).
    bool ChainsMeetOffsets(std::span<const int> members, std::span<const float> offsets,
                           const GroupScratch& scratch) const;
    // Ranks that order every work between two nodes forward, where the node
    // order does not and the network allows (see PassOrder); else null.
    const PassOrder* RankedPasses() const;
    // The node indices in the order of the ranks; empty without ranks.
    std::span<const int> RankedIndices() const;
    // After a pass in order over works that all run forward, or in the
    // order of the ranks, only the values of logged works changed: the times
    // are redone only where those changes reach, downstream for the
    // earliest times and upstream for the latest ones (with chainOn where
    // every work runs forward). False when a whole pass is needed.
    template <typename Positions>
    bool UpdateEarliestTimes(const Positions& positions);
    bool UpdateLatestTimes(float total, bool withChainOn);
    // The passes over the nodes marked (every node from `from` on when
    // visitLimit is negative), in the order of the positions.
    template <typename Positions>
    void SweepEarliestTimes(const Positions& positions, int from, int visitLimit);
    void SweepLatestTimes(float total, int visitLimit, bool withChainOn);
    // Starts an empty set of positions to visit; Push marks one.
    void BeginPending(int count) const;
    void Push(int position) const;
    // Visits the marked positions in ascending or descending order, each
    // with visit(index, mark), where visit calls mark(position) for every
    // position its change reaches; after visitLimit visits it visits every
    // position still ahead, or, with few marks ahead, every position up to
    // the furthest one marked, which mark then extends. When visitLimit is
    // negative, a whole pass: every position from `from` on, and mark does
    // nothing.
    template <typename Positions, typename Visit>
    void SweepMarked(const Positions& positions, bool ascending, int from, int visitLimit, Visit visit) const;
    // A node a latest-time sweep left stale, by slot.
    void MarkStale(int slot);
    // A node whose latest time changed since the key-work flags were found.
    void NoteLatestChanged(int slot);
    // rising: no work ends at an earlier time than it starts; forward: every
    // work between two nodes runs from a lower to a higher index.
    void CheckLinks(bool& rising, bool& forward) const;
    // The same, from what the last pass of earliest times saw where that
    // still holds. Where rising is false, forward tells nothing (it is
    // asked only where every work rises).
    void LinksRiseForward(bool& rising, bool& forward) const;
    void ComputeKeyWorks() const;
    bool KeyWorksInNodeOrder() const;
    void KeyWorksDepthFirst() const;
    float LatestAt(int index) const;

    platform::WindowServices& m_services;
    std::unique_ptr<TWorks> m_works;
    std::unique_ptr<TNodes> m_nodes;
    std::vector<TOffsetPoint> m_offsetPoints;
    std::uint64_t m_offsetPointsRevision = 0;
    std::vector<float> m_earliestTimes;
    std::vector<float> m_latestTimes;
    std::vector<float> m_reorderedTimes; // kept for the next reordering
    std::vector<char> m_reorderedFlags;  // the same for chainOn
    std::vector<int> m_workOrder;        // the same for the works
    mutable std::vector<float> m_paddedTimes;
    // The walk of CalcEarliestTimes, kept between calls: per node index its
    // state, and the nodes whose start nodes are still being computed.
    struct EarliestFrame {
        int node;
        std::size_t next;
        float result;
    };
    std::vector<char> m_earliestState;
    // Bumped whenever the earliest times or their order may change.
    std::uint64_t m_earliestRevision = 0;
    // Whether every work rises in time, as the pass of earliest times found
    // it, for the earliest times, node order and links of the revisions
    // kept.
    struct RisingSeen {
        bool known = false;
        bool rising = false;
        std::uint64_t times = 0, nodeOrder = 0, links = 0;
    };
    mutable RisingSeen m_risingSeen;
    // Scratch of StableSortByTime.
    mutable std::vector<float> m_smallestAfter;
    // The earliest times before the last pass that walked the links or
    // followed the ranks, by the same node index (empty after a pass in node
    // order).
    std::vector<float> m_previousEarliest;
    mutable std::vector<int> m_keptNodes, m_movedNodes;
    // The earliest times in the order StableSortByTime left, over the
    // places it returned.
    mutable std::vector<float> m_sortedTimes;
    // The node order SortNodes builds (new place -> old index), every node
    // in its own place between sorts.
    std::vector<int> m_nodeOrder;
    std::vector<EarliestFrame> m_earliestStack;
    // What such an update starts from: the times of a pass in order over
    // forward works for the lists of the graph's change epoch and the node
    // order kept (SortNodes carries the times along when it moves nodes),
    // the value changes logged before `logged` taken in; the first node's
    // slot for the earliest times, the total time for the latest ones.
    // slot of the last node, whose latest time is the total, and whether
    // chainOn was found along.
    struct PassBasis {
        bool valid = false;
        std::uint64_t epoch = 0, nodeOrder = 0;
        std::size_t logged = 0;
        int firstSlot = 0, lastSlot = 0;
        std::uint32_t totalBits = 0;
        bool chainOn = false;
    };
    PassBasis m_earliestBasis;
    mutable PassBasis m_latestBasis;
    // By slot: some work entering the node ends before the time of its start
    // node; and how many nodes are so.
    std::vector<char> m_fallsInto;
    int m_fallingNodes = 0;
    // Nodes, by slot, whose latest time a sweep found from a later value of
    // an end node than the one it now has (works against the node order).
    std::vector<int> m_staleLatest;
    std::vector<char> m_staleMark;
    // By node index, during a whole pass of latest times: a later node read
    // the node's latest time (see SweepLatestTimes).
    std::vector<char> m_readAgainstOrder;
    // Per position: a sweep still has to visit it; and the lowest and
    // highest position marked.
    mutable std::vector<char> m_pending;
    mutable int m_pendingLow = 0, m_pendingHigh = -1;
    // The ranks of the nodes, valid for the graph's change epoch and first
    // node kept.
    struct RanksBasis {
        bool known = false;
        bool ranked = false;
        std::uint64_t epoch = 0;
        int firstSlot = 0;
    };
    mutable PassOrder m_passOrder;
    mutable RanksBasis m_ranksBasis;
    mutable std::vector<int> m_rankedIndices;
    // The last earliest times depend only on the links and the first node:
    // no cycle and no work from a node to itself after the first node.
    bool m_timesFollowLinks = false;
    // The last SortNodes left every group in an order that meets the rules.
    bool m_orderMeetsRules = false;
    // What the last SortNodes that left every group meeting the rules
    // sorted: the node order it left, the revisions of the earliest times it
    // sorted by and of the node values (offsets), the graph's change epoch
    // (the links), and whether every work rose in time. A group it left
    // meets the rules again where none of these changed for its members.
    struct SortBasis {
        bool rulesMet = false;
        bool rising = false;
        std::uint64_t nodeOrder = 0, times = 0, nodeValues = 0, epoch = 0;
    };
    SortBasis m_sortBasis;
    // The revision of the earliest times m_previousEarliest holds.
    std::uint64_t m_previousEarliestRevision = 0;
    bool m_modified = false;
    bool m_loading = false;
    TNotifyEvent m_onNetChanged;

    mutable NetworkIndex m_index;
    mutable ScheduleGraph m_graph;
    mutable ReachThroughFalls m_reachThroughFalls;
    mutable GroupScratch m_groupScratch;
    mutable GroupsOutcome m_groupsOutcome;
    // The [begin, end) ranges of the groups of equal time SortNodes orders.
    mutable std::vector<std::pair<std::size_t, std::size_t>> m_groups;
    // Scratch of OrderEqualTimes: the places where groups start and end.
    mutable std::vector<int> m_groupEdges;
    // Revisions of node order and numbers when the numbers were last made
    // ascending.
    std::uint64_t m_renumberedOrder = 0;
    std::uint64_t m_renumberedNumbers = 0;
    bool m_renumbered = false;
    // Revisions of node order, work order and gaps when the works were last
    // found in order.
    std::uint64_t m_worksSortedAt[3] = {};
    // The nodes in [first, last) moved between the node orders of revisions
    // from and to, the others stayed in place.
    struct MovedNodes {
        std::uint64_t from = 0, to = 0;
        int first = 0, last = 0;
    };
    MovedNodes m_nodesMoved;
    // What decides the critical works, valid for the revisions recorded.
    std::uint64_t m_timesRevision = 0;
    // By node index when every work runs forward, else by key of the
    // lookup index with the zero floats by work index.
    struct KeyFlags {
        bool byIndex = false;
        std::vector<char> zeroFloat;
        std::vector<char> chainOn, chainBack;
    };
    mutable KeyFlags m_keyFlags;
    // chainOn by node index, found by the pass of latest times when every
    // work runs forward, valid for the revisions kept (node order, work
    // links, work values, times).
    mutable bool m_chainOnKept = false;
    mutable std::uint64_t m_chainOnRevisions[4] = {};
    // The flags by node index were found for the latest times then, with
    // the value changes logged before `logged` taken in and the node order
    // kept (SortNodes carries the flags along); the nodes whose latest time
    // changed since, by slot.
    struct KeyBasis {
        bool valid = false;
        std::uint64_t epoch = 0;
        std::size_t logged = 0;
        std::uint64_t nodeOrder = 0;
    };
    mutable KeyBasis m_keyBasis;
    mutable std::vector<int> m_latestChanged;
    mutable std::vector<char> m_latestChangedMark;
    mutable bool m_keyWorksValid = false;
    mutable std::uint64_t m_keyRevisions[5] = {};
};

} // namespace network
