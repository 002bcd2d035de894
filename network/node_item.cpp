/*
 * Setters of one node that keep its collection informed. Row, offset and selection are stored on
 * the item and reported with a change kind through Report. The node's number and automatic flag
 * live in the collection's arrays indexed by ID(), and a NewID change goes to the collection so it
 * can keep its cached largest NewID.
 */
#include "network/node_item.h"

#include "network/half_days.h"
#include "network/network_add_node_work.h"
#include "network/nodes.h"
#include "platform/numbers.h"

#include <cmath>

namespace network {

TNodeItem::TNodeItem(TNodes& collection)
    : m_collection(&collection)
{
}

void TNodeItem::Report(int kind)
{
    // The kind is stored on the item before ItemChanged, so the collection's Update can read it
    // back through ChangeKind.
    m_changeKind = kind;
    m_collection->ItemChanged(this);
}

void TNodeItem::SetSelected(bool value)
{
    if (m_selected == value)
        return;
    m_selected = value;
    Report(nkSelected);
}

void TNodeItem::SetNodeY(int value)
{
    if (m_nodeY == value)
        return;
    m_nodeY = value;
    Report(nkNodeY);
}

void TNodeItem::SetOffset(float value)
{
    // Infinite and NaN values are ignored and leave the offset and the revisions unchanged.
    if (!std::isfinite(value) || m_offset == value)
        return;
    m_offset = RoundToHalfDay(value);
    m_collection->BumpValues();
    Report(nkOffset);
}

void TNodeItem::SetNewID(int value)
{
    if (m_newID == value)
        return;
    const int old = m_newID;
    m_newID = value;
    // No item report here: the collection only adjusts its structure revision and its cached
    // largest NewID.
    m_collection->NewIDChanged(old, value);
}

int TNodeItem::Number() const { return m_collection->NumberOf(ID()); }

bool TNodeItem::AutoNumber() const { return m_collection->AutoNumberOf(ID()) != 0; }

void TNodeItem::SetNumber(int value)
{
    if (Number() == value)
        return;
    const int index = Index();
    const TNodeItem* previous = m_collection->Items(index - 1);
    // With no previous node the floor is 0, so the first node's number must be at least 1.
    const int p = previous ? previous->Number() : 0;
    if (value <= p) {
        if (const auto* owner = m_collection->Owner())
            owner->ShowMessage(QStringLiteral("节点的编号太小，请重新输入！"));
        return;
    }
    // Example: this node 5, later nodes 6 and 7, new value 8 gives shift 3 and later numbers 9 and
    // 10. The sum is formed in 64 bits before SaturateInt brings it back to an int.
    const std::int64_t shift = std::int64_t{value} - Number();
    for (int i = index + 1; i < m_collection->Count(); ++i) {
        int& later = m_collection->NumberOf(m_collection->Items(i)->ID());
        later = platform::SaturateInt(later + shift);
    }
    m_collection->NumberOf(ID()) = value;
    // A number typed in stops being automatic, so Renumber keeps it unless it falls to or below
    // the one before.
    m_collection->AutoNumberOf(ID()) = false;
    m_collection->BumpNumbers();
    m_collection->Changed();
}

void TNodeItem::SetAutoNumber(bool value)
{
    if (AutoNumber() == value)
        return;
    m_collection->AutoNumberOf(ID()) = value;
    m_collection->BumpNumbers();
}

void TNodeItem::Assign(const TNodeItem& source)
{
    m_nodeY = source.m_nodeY;
    m_offset = source.m_offset;
    m_collection->BumpValues();
    SetNewID(source.m_newID);
    // Number and flag are written straight into the arrays, skipping SetNumber's check against the
    // previous node.
    m_collection->NumberOf(ID()) = source.Number();
    m_collection->AutoNumberOf(ID()) = source.AutoNumber();
    m_collection->BumpNumbers();
}

} // namespace network
