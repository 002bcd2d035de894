/*
 * Keeps the ordered nodes of a network together with per-ID arrays of numbers and automatic flags,
 * a lazily recomputed largest NewID used to hand out new IDs, and the routing of node reports to
 * the owning control. Nodes are created through Add, which grows both arrays, gives the node a
 * fresh NewID and sets its fields without an item report. Reports from items arrive in Update,
 * which picks repaint, net-changed and modified calls by the item's change kind. Bulk edits run
 * between BeginUpdate and EndUpdate.
 */
#include "network/nodes.h"

#include "network/network_add_node_work.h"
#include "platform/numbers.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace network {

TNodes::TNodes(TVYRNetworkAddNodeWork* owner)
    : m_owner(owner)
{
}

void TNodes::SetRadii(int value)
{
    m_radii = value;
    Changed();
}

void TNodes::SetFont(const platform::TFont& value)
{
    m_font = value;
    Changed();
}

int TNodes::LargestNewID()
{
    // Recomputed by a full scan only after NewIDChanged or Removed dropped the cache; an empty
    // collection gives 0.
    if (!m_largestKnown) {
        m_largestNewID = 0;
        for (int i = 0; i < Count(); ++i)
            m_largestNewID = std::max(m_largestNewID, Items(i)->NewID());
        m_largestKnown = true;
    }
    return m_largestNewID;
}

void TNodes::NewIDChanged(int oldID, int newID)
{
    BumpStructure();
    if (!m_largestKnown)
        return;
    // A larger new ID is simply the new maximum. If the old maximum was given up, the real one is
    // unknown until the next scan. Any other change leaves the cache right.
    if (newID > m_largestNewID)
        m_largestNewID = newID;
    else if (oldID == m_largestNewID)
        m_largestKnown = false;
}

TNodeItem& TNodes::Add()
{
    int id = LargestNewID();
    if (id < std::numeric_limits<int>::max()) {
        ++id;
    } else {
        // Every larger NewID is taken: use the smallest free one.
        std::unordered_set<int> used;
        for (int i = 0; i < Count(); ++i)
            used.insert(Items(i)->NewID());
        // Example: NewIDs 1, 2 and the int maximum give 3.
        id = 1;
        while (used.contains(id))
            ++id;
    }
    // IDs run from 0 and every node comes from here, so the new node's
    // number is the next one.
    m_numbers.push_back(1);
    m_autoNumbers.push_back(1);
    TNodeItem& node = Adopt(std::make_unique<TNodeItem>(*this));
    // Fields are written directly so the new node sends no item report; SetNewID then updates the
    // cached maximum.
    node.m_nodeY = 0;
    node.m_offset = 0.0f;
    node.m_selected = false;
    node.SetNewID(id);
    return node;
}

TNodeItem& TNodes::Insert(int index)
{
    TNodeItem& node = Add();
    Move(node.Index(), index);
    return node;
}

TNodeItem* TNodes::FindByNewID(int id) const
{
    // With an owner the lookup goes through its NetworkIndex. Otherwise a linear scan returns the
    // first node with that NewID, or null.
    if (m_owner) {
        const NetworkIndex& index = m_owner->NodeLookup();
        return index.NodeOfKey(index.KeyOf(id));
    }
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->NewID() == id)
            return Items(i);
    return nullptr;
}

TNodeItem* TNodes::GetSelectedNode() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Selected())
            return Items(i);
    return nullptr;
}

void TNodes::Renumber(int first, int last)
{
    // Numbers before first and, once one node from last on keeps its
    // number, those after it are up to date already.
    const std::span<const int> ids = IDs();
    // Node 0 has no predecessor, so renumbering starts at index 1 at the earliest.
    const int from = std::max(first, 1);
    if (from >= Count())
        return;
    // The number before each node is the one just looked at.
    std::int64_t p = NumberOf(ids[static_cast<std::size_t>(from) - 1]);
    for (int i = from; i < Count(); ++i) {
        const int id = ids[static_cast<std::size_t>(i)];
        int& number = NumberOf(id);
        // Example with first 2, last 3 and numbers 1, 2, 5 (automatic), 5: p is 2, and the 5 at
        // index 2 becomes 3. The manual 5 at index 3 is above 3 and at or past last, so the loop
        // stops.
        if (number <= p || (AutoNumberOf(id) && number > p + 1))
            number = platform::SaturateInt(p + 1);
        else if (i >= last)
            break;
        p = number;
    }
}

void TNodes::MoveSelectedRows(int delta)
{
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) {
        TNodeItem* node = Items(i);
        // m_nodeY is written directly so no per-node report fires; EndUpdate sends the single
        // collection report.
        if (node->Selected())
            node->m_nodeY = platform::SaturateInt(std::int64_t{node->m_nodeY} + delta);
    }
    EndUpdate();
}

void TNodes::SelectNode(TNodeItem* node, bool add)
{
    // An already selected node returns at once, even without add, so the other selections stay.
    if (node && node->Selected())
        return;
    if (!node || !add)
        for (int i = 0; i < Count(); ++i)
            Items(i)->SetSelected(false);
    if (node)
        node->SetSelected(true);
}

void TNodes::Assign(const TNodes& source)
{
    // Guards self-assignment, since Clear would otherwise delete the very items being copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add().Assign(*source.Items(i));
    EndUpdate();
}

void TNodes::Update(TNodeItem* item)
{
    // Nothing is signalled while the owner is loading or when there is no owner.
    if (!m_owner || m_owner->Loading())
        return;
    // With no item only the modified flag is set.
    if (!item) {
        m_owner->SetModified(true);
        return;
    }
    switch (item->ChangeKind()) {
    case nkNodeY:
    case nkOffset:
        m_owner->Invalidate();
        m_owner->DoNetChanged();
        m_owner->SetModified(true);
        break;
    case nkSelected:
        m_owner->NodeSelectChanged(item);
        break;
    // Other kinds, including 0 when no kind was ever set, notify and mark modified without
    // repainting.
    default:
        m_owner->DoNetChanged();
        m_owner->SetModified(true);
        break;
    }
}

} // namespace network
