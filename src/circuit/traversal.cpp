// traversal.cpp: the scan order of a run (the nn flags), the splitting of vertical
// wires at the items that lie on them, and the linking of contacts to their drivers.
// Changes go through the list operations, so that the history sees them; the drivers
// are the run's own and are linked afresh before every run.
#include "circuit/traversal.h"

#include <unordered_map>

// ---- the merged order -----------------------------------------------------------------
// A node stands in the column of the cell whose stub line it lies on.
static int NodeColumn(const Node *n)
{
    return int(n->x) - 1;
}

bool ElementBeforeNode(const Element *e, const Node *n)
{
    if (e->Posx != NodeColumn(n))
        return e->Posx < NodeColumn(n);
    return e->Posy < int(n->y); // at one point the node comes first
}

bool NodeBeforeElement(const Node *n, const Element *e)
{
    return !ElementBeforeNode(e, n);
}

static bool SamePoint(const Node *a, const Node *b)
{
    return a->x == b->x && a->y == b->y;
}

// The flag of an item, an element or else a node: whether an element follows it.
static void SetScanFlag(Element *e, Node *n, bool element_follows)
{
    if (e != nullptr)
        SetElementScan(e, element_follows ? 1 : 0);
    else
        SetNodeScan(n, element_follows ? 1 : 0);
}

// Each item's flag tells what follows it in the merged order; the last one's tells
// what the order starts with, so that the scan goes round.
static void SetTraversalFlags()
{
    Element *e = data_list, *prev_e = nullptr;
    Node *n = Node_list, *prev_n = nullptr;
    bool first_is_element = true;
    while (e != nullptr || n != nullptr) {
        bool take_element = n == nullptr || (e != nullptr && ElementBeforeNode(e, n));
        if (prev_e == nullptr && prev_n == nullptr)
            first_is_element = take_element;
        else
            SetScanFlag(prev_e, prev_n, take_element);
        prev_e = take_element ? e : nullptr;
        prev_n = take_element ? nullptr : n;
        if (take_element)
            e = e->Next;
        else
            n = n->Next;
    }
    SetScanFlag(prev_e, prev_n, first_is_element);
}

// An element's wire ends at the first node of its column that lies on it; the node
// carries the rest.
static void SplitElementWires()
{
    Node *n = Node_list;
    for (Element *e = data_list; e != nullptr && n != nullptr; e = e->Next) {
        if (int(e->Downcon) <= e->Posy)
            continue;
        while (n != nullptr && !(NodeColumn(n) == e->Posx && int(n->y) > e->Posy) &&
               !(NodeColumn(n) > e->Posx))
            n = n->Next;
        if (n != nullptr && NodeColumn(n) == e->Posx && n->y < e->Downcon) {
            SetNodeDowncon(n, e->Downcon);
            SetElementDowncon(e, n->y);
        }
    }
}

// A node's wire ends at the next item of its column that lies on it, and wire ends
// at one point share the longer wire. Wires never pass to another column.
static void SplitNodeWires()
{
    Element *e = data_list;
    Node *n = Node_list;
    while (e != nullptr && n != nullptr) {
        Element *e2 = e->Next;
        Node *n2 = n->Next;
        if (n2 != nullptr && SamePoint(n, n2)) {
            uint16_t d = n2->downcon > n2->y ? n2->downcon : n->downcon;
            SetNodeDowncon(n, d);
            SetNodeDowncon(n2, d);
        }
        if (ElementBeforeNode(e, n)) {
            if (e2 != nullptr && !ElementBeforeNode(e2, n) && e2->Posx == NodeColumn(n) &&
                int(n->downcon) > e2->Posy) {
                SetElementDowncon(e2, n->downcon);
                SetNodeDowncon(n, uint16_t(e2->Posy));
            }
            e = e2;
        } else {
            if (n2 != nullptr && NodeBeforeElement(n2, e) && NodeColumn(n2) == e->Posx &&
                NodeColumn(n2) == NodeColumn(n) && n->downcon > n2->y) {
                SetNodeDowncon(n2, n->downcon);
                SetNodeDowncon(n, n2->y);
            }
            n = n2;
        }
    }
}

void PrepareTraversal()
{
    if (data_list == nullptr)
        return;
    SetTraversalFlags();
    SplitElementWires();
    SplitNodeWires();
}

// ---- contact linking ------------------------------------------------------------------
static uint32_t NameKey(const PString3 &name)
{
    uint32_t key = name.len;
    for (int i = 0; i < name.len; i++)
        key |= uint32_t(uint8_t(name.ch[i])) << (8 * (i + 1));
    return key;
}

// The drivers a contact may have, as a class: coils, then each timer kind.
static int DriverClass(int kind)
{
    if (kind >= Coil && kind <= CoilDoubleStroke)
        return 0;
    if (IsTimerKind(kind))
        return 1 + kind - OnDelayTimer;
    return -1;
}

static int ContactTargetClass(int kind)
{
    switch (kind & 7) {
    case ContactNO:
        return 0;
    case OnDelayContactNO:
        return 1;
    case OffDelayContactNO:
        return 2;
    case IntervalContactNO:
        return 3;
    default: // PulseContactNO
        return 4;
    }
}

void LinkContacts()
{
    // The first timer of kind 25 or 26 with a name decides what its plain contacts
    // become: once rewritten they are no longer plain, so later timers find none.
    std::unordered_map<uint32_t, uint8_t> timer_of_name;
    for (Element *p = data_list; p != nullptr; p = p->Next)
        if (p->OrigKind == IntervalTimer || p->OrigKind == PulseTimer)
            timer_of_name.emplace(NameKey(p->Name), p->OrigKind);
    for (Element *p = data_list; p != nullptr; p = p->Next) {
        if (p->Posy == NeutralRow)
            SetElementDowncon(p, 0);
        if (p->OrigKind != ContactNO && p->OrigKind != ContactNC)
            continue;
        auto t = timer_of_name.find(NameKey(p->Name));
        if (t == timer_of_name.end())
            continue;
        uint8_t form = t->second == IntervalTimer ? IntervalContactNO : PulseContactNO;
        SetOrigKind(p, uint8_t(p->OrigKind == ContactNC ? form + 8 : form));
    }

    std::unordered_map<uint32_t, Element *> first_driver[5];
    for (Element *p = data_list; p != nullptr; p = p->Next) {
        int c = DriverClass(p->OrigKind);
        if (c >= 0)
            first_driver[c].emplace(NameKey(p->Name), p);
    }
    for (Element *p = data_list; p != nullptr; p = p->Next) {
        if (!IsContactKind(p->OrigKind))
            continue;
        auto &drivers = first_driver[ContactTargetClass(p->OrigKind)];
        auto d = drivers.find(NameKey(p->Name));
        p->Driver = d == drivers.end() ? nullptr : d->second;
    }
}
