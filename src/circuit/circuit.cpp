// circuit.cpp: the element and node lists, their bookkeeping, and the operations that
// add to them or take an element out of them.
#include "circuit/circuit.h"

#include "circuit/record_pool.h"

// ---- state ----------------------------------------------------------------------------
Element *data_list;
Element *FirstElement, *LastElement;
Node *Node_list;
uint16_t NeutralRow = 7;
int16_t ViewColumnPage, ViewRowPage;
uint8_t CircuitSaved = 1;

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

void StoreElement(const char *name, int16_t column, int16_t row, int16_t time, uint8_t kind)
{
    CircuitSaved = 0;
    if (data_list == nullptr) {
        data_list = FirstElement = LastElement = NewElement(name, column, row, time, kind);
        return;
    }
    if (CompareCell(column, row, LastElement->Posx, LastElement->Posy) > 0) {
        Element *e = NewElement(name, column, row, time, kind);
        if (LastElement->Posx == column && LastElement->Posy == row - 1)
            LastElement->Downcon = row;
        LastElement->Next = e;
        LastElement = e;
        return;
    }
    if (CompareCell(column, row, FirstElement->Posx, FirstElement->Posy) < 0) {
        Element *e = NewElement(name, column, row, time, kind);
        if (FirstElement->Posx == column && FirstElement->Posy == row + 1)
            e->Downcon = FirstElement->Posy;
        e->Next = data_list;
        data_list = FirstElement = e;
        return;
    }
    Element *p = data_list;
    for (Element *e = data_list; e != nullptr; p = e, e = e->Next) {
        int order = CompareCell(e->Posx, e->Posy, column, row);
        if (order == 0) {
            SetName(&e->Name, name);
            e->Kind = e->OrigKind = kind;
            e->Upcon = 0;
            e->Idle = 1;
            ResetVariant(e, kind, time);
            return;
        }
        if (order > 0) {
            Element *n = NewElement(name, column, row, time, kind);
            n->Next = e;
            p->Next = n;
            if (p->Posy == NeutralRow)
                p->Downcon = 0;
            if (p->Posx == column && p->Posy == row - 1)
                p->Downcon = row;
            // Checked after the line above: an element directly under p takes none of
            // a longer wire of p.
            if (p->Posx == column && p->Downcon > row) {
                n->Downcon = p->Downcon;
                p->Downcon = row;
            }
            return;
        }
    }
}

void RemoveElement(Element *e, Element *pred)
{
    CircuitSaved = 0;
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
    GiveElement(e);
}

// ---- nodes ----------------------------------------------------------------------------
static bool NodeGreater(const Node *n, uint16_t x, uint16_t y)
{
    return n->x > x || (n->x == x && n->y > y);
}

static Node *NewNode(uint16_t x, uint16_t y)
{
    Node *n = TakeNode();
    n->x = x;
    n->y = y;
    n->Idle = 1;
    n->downcon = y;
    n->nn = 1;
    return n;
}

// Links n before the first node greater than it, searching from *link on; returns
// the link that now holds n, where a search for a greater end may go on.
static Node **InsertNode(Node **link, Node *n)
{
    while (*link != nullptr && !NodeGreater(*link, n->x, n->y))
        link = &(*link)->Next;
    n->Next = *link;
    *link = n;
    return link;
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
    Node **at = InsertNode(&Node_list, n1);
    InsertNode(&(*at)->Next, n2);
}

static void Unlink(Node *gone)
{
    if (Node_list == gone) {
        Node_list = gone->Next;
        return;
    }
    for (Node *p = Node_list; p; p = p->Next)
        if (p->Next == gone) {
            p->Next = gone->Next;
            return;
        }
}

void RemoveConnection(Node *n)
{
    Node *m = n->Partner;
    Unlink(n);
    Unlink(m);
    GiveNode(n);
    GiveNode(m);
}

// ---- the whole circuit ------------------------------------------------------------------
void ClearCircuit()
{
    GiveAllRecords();
    data_list = FirstElement = LastElement = nullptr;
    Node_list = nullptr;
}
