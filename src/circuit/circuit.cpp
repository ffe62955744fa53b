// circuit.cpp: the element and node lists, their bookkeeping, and the operations that
// change them; each notes what it changes (list_changes.h) before it changes it.
#include "circuit/circuit.h"

#include "circuit/faults.h"
#include "circuit/grid_index.h"
#include "circuit/list_changes.h"
#include "circuit/record_pool.h"

// ---- state ----------------------------------------------------------------------------
Element *data_list;
Element *FirstElement, *LastElement;
Node *Node_list;
uint16_t NeutralRow = 7;
int16_t ViewColumnPage, ViewRowPage;
uint8_t CircuitSaved = 1;

bool CircuitUnsaved()
{
    return CircuitSaved == 0 && data_list != nullptr;
}

// ---- kinds and names ------------------------------------------------------------------
bool IsContactKind(int kind)
{
    if (kind < 0 || kind > 15)
        return false;
    int form = kind & 7; // the open and the closed form share the low three bits
    return form == 0 || form == 1 || form == 2 || form == 4 || form == 5;
}

bool IsLoadKind(int kind)
{
    return kind >= Coil && kind <= LampOnBox;
}

void SetName(PString3 *name, const char *text)
{
    name->len = 0;
    name->ch[0] = name->ch[1] = name->ch[2] = 0;
    while (name->len < 3 && text[name->len] != 0) {
        name->ch[name->len] = text[name->len];
        name->len++;
    }
}

bool SameName(const PString3 &a, const PString3 &b)
{
    if (a.len != b.len)
        return false;
    for (int i = 0; i < a.len; i++)
        if (a.ch[i] != b.ch[i])
            return false;
    return true;
}

// ---- elements -------------------------------------------------------------------------
// The variant part of a kind as a new record has it; other kinds keep what they hold.
static void ResetVariant(Element *e, uint8_t kind, int16_t time)
{
    if (IsContactKind(kind)) {
        e->OnDone = 0;
        e->OffDone = 0;
        e->Driver = nullptr;
    } else if (IsTimerKind(kind)) {
        e->TgtHour = TimerIdle;
        e->TgtMin = e->TgtSec = e->TgtHund = 0;
        e->TgtDay = 0;
        e->Delay = time;
    }
}

static Element *NewElement(const char *name, int16_t column, int16_t row, int16_t time,
                           uint8_t kind)
{
    Element *e = TakeElement();
    NoteElementMade(e);
    SetName(&e->Name, name);
    e->Posx = column;
    e->Posy = row;
    e->Kind = e->OrigKind = kind;
    e->Idle = 1;
    e->nn = 1;
    ResetVariant(e, kind, time);
    return e;
}

// Signed lexicographic order of cells.
static int CompareCell(int16_t ax, int16_t ay, int16_t bx, int16_t by)
{
    if (ax != bx)
        return ax < bx ? -1 : 1;
    if (ay != by)
        return ay < by ? -1 : 1;
    return 0;
}

// Every record and head is noted before it changes; a new record only once it is made.
void StoreElement(const char *name, int16_t column, int16_t row, int16_t time, uint8_t kind)
{
    CircuitSaved = 0;
    if (data_list == nullptr) {
        Element *e = NewElement(name, column, row, time, kind);
        NoteHeads();
        data_list = FirstElement = LastElement = e;
        IndexElementLinked(e);
        return;
    }
    if (CompareCell(column, row, LastElement->Posx, LastElement->Posy) > 0) {
        Element *e = NewElement(name, column, row, time, kind);
        NoteElement(LastElement);
        NoteHeads();
        if (LastElement->Posx == column && LastElement->Posy == row - 1)
            LastElement->Downcon = row;
        LastElement->Next = e;
        LastElement = e;
        IndexElementLinked(e);
        return;
    }
    if (CompareCell(column, row, FirstElement->Posx, FirstElement->Posy) < 0) {
        Element *e = NewElement(name, column, row, time, kind);
        if (FirstElement->Posx == column && FirstElement->Posy == row + 1)
            e->Downcon = FirstElement->Posy;
        NoteHeads();
        e->Next = data_list;
        data_list = FirstElement = e;
        IndexElementLinked(e);
        return;
    }
    // Between the first and the last: p is the element before the cell, e the one at it
    // or after it.
    Element *p = ElementBefore(column, row);
    Element *e = p != nullptr ? p->Next : data_list;
    if (CompareCell(e->Posx, e->Posy, column, row) == 0) {
        NoteElement(e);
        SetName(&e->Name, name);
        e->Kind = e->OrigKind = kind;
        e->Upcon = 0;
        e->Idle = 1;
        ResetVariant(e, kind, time);
        DropUnfittingFault(e);
        return;
    }
    Element *n = NewElement(name, column, row, time, kind);
    NoteElement(p);
    n->Next = e;
    p->Next = n;
    IndexElementLinked(n);
    if (p->Posy == NeutralRow)
        p->Downcon = 0;
    if (p->Posx == column && p->Posy == row - 1)
        p->Downcon = row;
    // Checked after the line above: an element directly under p takes none of a longer
    // wire of p.
    if (p->Posx == column && p->Downcon > row) {
        n->Downcon = p->Downcon;
        p->Downcon = row;
    }
}

void RemoveElement(Element *e, Element *pred)
{
    CircuitSaved = 0;
    if (e == LastElement || e == FirstElement || e == data_list)
        NoteHeads();
    if (e != data_list)
        NoteElement(pred);
    if (e == LastElement)
        LastElement = pred;
    if (e == FirstElement)
        FirstElement = e->Next;
    if (e == data_list && e->Next == nullptr) {
        data_list = FirstElement = LastElement = nullptr;
    } else if (e == data_list) {
        data_list = e->Next;
    } else {
        pred->Next = e->Next;
    }
    RemoveFault(ElementPlace(e));
    IndexElementUnlinked(e, pred);
    NoteElementGone(e);
}

void SetElementDowncon(Element *e, uint16_t row)
{
    if (e->Downcon == row)
        return;
    NoteElement(e);
    e->Downcon = row;
}

void SetElementRow(Element *e, int16_t row)
{
    if (e->Posy == row)
        return;
    FaultPlace was = ElementPlace(e);
    NoteElement(e);
    e->Posy = row;
    MoveFault(was, ElementPlace(e));
}

void SetOrigKind(Element *e, uint8_t kind)
{
    if (e->OrigKind == kind)
        return;
    NoteElement(e);
    e->OrigKind = kind;
}

void SetElementScan(Element *e, uint8_t nn)
{
    if (e->nn == nn)
        return;
    NoteElement(e);
    e->nn = nn;
}

// ---- nodes ----------------------------------------------------------------------------
static Node *NewNode(uint16_t x, uint16_t y)
{
    Node *n = TakeNode();
    NoteNodeMade(n);
    n->x = x;
    n->y = y;
    n->Idle = 1;
    n->downcon = y;
    n->nn = 1;
    return n;
}

// The node after which n goes: the last one not greater than n, or null when n goes first.
static Node *PlaceOfNode(const Node *n)
{
    return NodeBefore(n->x, n->y + 1);
}

// Links n after p (first when p is null); a p made by the same operation is not noted.
static void LinkNode(Node *p, Node *n, bool p_is_new)
{
    if (p == nullptr) {
        NoteHeads();
        n->Next = Node_list;
        Node_list = n;
        IndexNodeLinked(n);
        return;
    }
    if (!p_is_new)
        NoteNode(p);
    n->Next = p->Next;
    p->Next = n;
    IndexNodeLinked(n);
}

void AddConnection(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    CircuitSaved = 0;
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        uint16_t tx = x1, ty = y1;
        x1 = x2, y1 = y2;
        x2 = tx, y2 = ty;
    }
    Node *n1 = NewNode(x1, y1);
    Node *n2 = NewNode(x2, y2);
    n1->Partner = n2;
    n2->Partner = n1;
    LinkNode(PlaceOfNode(n1), n1, false);
    // n1 is not greater than n2: n2 always comes after it.
    Node *p2 = PlaceOfNode(n2);
    LinkNode(p2, n2, p2 == n1);
}

static void Unlink(Node *gone)
{
    if (Node_list == gone) {
        NoteHeads();
        Node_list = gone->Next;
        IndexNodeUnlinked(gone, nullptr);
        return;
    }
    // From the last node before its point: those at its point stand between.
    Node *p = NodeBefore(gone->x, gone->y);
    for (p = p != nullptr ? p : Node_list; p; p = p->Next)
        if (p->Next == gone) {
            NoteNode(p);
            p->Next = gone->Next;
            IndexNodeUnlinked(gone, p);
            return;
        }
}

void RemoveConnection(Node *n)
{
    Node *m = n->Partner;
    RemoveFault(WirePlace(n));
    Unlink(n);
    Unlink(m);
    NoteNodeGone(n);
    NoteNodeGone(m);
}

void SetNodeDowncon(Node *n, uint16_t row)
{
    if (n->downcon == row)
        return;
    NoteNode(n);
    n->downcon = row;
}

void SetNodeScan(Node *n, uint8_t nn)
{
    if (n->nn == nn)
        return;
    NoteNode(n);
    n->nn = nn;
}

void SetNeutralRow(uint16_t row)
{
    if (NeutralRow == row)
        return;
    NoteHeads();
    NeutralRow = row;
}

// ---- the whole circuit ------------------------------------------------------------------
void ClearCircuit()
{
    GiveAllRecords();
    DropGridIndex();
    data_list = FirstElement = LastElement = nullptr;
    Node_list = nullptr;
    Faults = {};
}
