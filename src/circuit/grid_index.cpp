// grid_index.cpp: the first and last record of every column of the two lists; see
// grid_index.h.
#include "circuit/grid_index.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "circuit/list_changes.h"
#include "circuit/record_pool.h"

// One list's columns: a slot for each of the 65536 columns a record can name, and a bit
// for each slot that holds records, so that the nearest used column is a few word reads.
enum { Slots = 65536, Words = Slots / 64 };
template <typename R> struct Columns {
    R *first[Slots], *last[Slots];
    uint64_t used[Words];
};

// ---- state ----------------------------------------------------------------------------
static struct {
    Columns<Element> elements;
    Columns<Node> nodes;
    bool built;          // both hold what the lists hold
    unsigned long round; // the record round they were built in
} grid;

// ---- a record's place -----------------------------------------------------------------
// Element columns are signed: the slot keeps their order.
static int SlotOf(const Element *e)
{
    return e->Posx + 32768;
}
static int SlotOf(const Node *n)
{
    return n->x;
}
static int RowOf(const Element *e)
{
    return e->Posy;
}
static int RowOf(const Node *n)
{
    return n->y;
}

// ---- one list's columns -----------------------------------------------------------------
template <typename R> static void Use(Columns<R> *c, int slot, R *first, R *last)
{
    c->first[slot] = first;
    c->last[slot] = last;
    if (first != nullptr)
        c->used[slot >> 6] |= uint64_t(1) << (slot & 63);
    else
        c->used[slot >> 6] &= ~(uint64_t(1) << (slot & 63));
}

// The last record of the nearest used column before slot; null when none is.
template <typename R> static R *LastBefore(const Columns<R> &c, int slot)
{
    if (slot <= 0)
        return nullptr;
    int w = (slot - 1) >> 6;
    uint64_t bits = c.used[w] & (~uint64_t(0) >> (63 - ((slot - 1) & 63)));
    while (bits == 0) {
        if (--w < 0)
            return nullptr;
        bits = c.used[w];
    }
    return c.last[w * 64 + 63 - std::countl_zero(bits)];
}

// The first record of the nearest used column at slot or after it; null when none is.
template <typename R> static R *FirstFrom(const Columns<R> &c, int slot)
{
    if (slot >= Slots)
        return nullptr;
    slot = std::max(slot, 0);
    int w = slot >> 6;
    uint64_t bits = c.used[w] & (~uint64_t(0) << (slot & 63));
    while (bits == 0) {
        if (++w == Words)
            return nullptr;
        bits = c.used[w];
    }
    return c.first[w * 64 + std::countr_zero(bits)];
}

// The last record of the list before (slot, row): within the slot's column, or the
// column before it.
template <typename R> static R *Before(const Columns<R> &c, int slot, int row)
{
    if (slot >= Slots)
        return LastBefore(c, Slots);
    if (slot < 0)
        return nullptr;
    R *p = c.first[slot];
    if (p == nullptr || RowOf(p) >= row)
        return LastBefore(c, slot);
    while (p != c.last[slot] && RowOf(p->Next) < row)
        p = p->Next;
    return p;
}

template <typename R> static void Linked(Columns<R> *c, R *r)
{
    int slot = SlotOf(r);
    if (c->first[slot] == nullptr)
        Use(c, slot, r, r);
    else if (r->Next == c->first[slot])
        c->first[slot] = r;
    else if (c->last[slot]->Next == r)
        c->last[slot] = r;
}

template <typename R> static void Unlinked(Columns<R> *c, R *r, R *pred)
{
    int slot = SlotOf(r);
    if (c->first[slot] == r && c->last[slot] == r)
        Use<R>(c, slot, nullptr, nullptr);
    else if (c->first[slot] == r)
        c->first[slot] = r->Next;
    else if (c->last[slot] == r)
        c->last[slot] = pred;
}

// The column read again from the list, whose columns before it are all known.
template <typename R> static void Reread(Columns<R> *c, int slot, R *head)
{
    R *p = LastBefore(*c, slot);
    R *q = p != nullptr ? p->Next : head;
    if (q == nullptr || SlotOf(q) != slot) {
        Use<R>(c, slot, nullptr, nullptr);
        return;
    }
    R *first = q;
    while (q->Next != nullptr && SlotOf(q->Next) == slot)
        q = q->Next;
    Use(c, slot, first, q);
}

template <typename R> static void Build(Columns<R> *c, R *head)
{
    for (int w = 0; w < Words; w++)
        for (uint64_t bits = c->used[w]; bits != 0; bits &= bits - 1)
            Use<R>(c, w * 64 + std::countr_zero(bits), nullptr, nullptr);
    for (R *r = head; r != nullptr; r = r->Next) {
        int slot = SlotOf(r);
        if (c->first[slot] == nullptr)
            Use(c, slot, r, r);
        else
            c->last[slot] = r;
    }
}

// The columns of records that changed, read again in list order.
template <typename R, typename Changes>
static void RereadChanged(Columns<R> *c, R *head, const Changes &changes,
                          const std::vector<R *> &made, const std::vector<R *> &gone)
{
    std::vector<int> slots;
    slots.reserve(2 * changes.size() + made.size() + gone.size());
    for (const auto &change : changes) {
        slots.push_back(SlotOf(change.record));
        slots.push_back(SlotOf(&change.before));
    }
    for (R *r : made)
        slots.push_back(SlotOf(r));
    for (R *r : gone)
        slots.push_back(SlotOf(r));
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (int slot : slots)
        Reread(c, slot, head);
}

// ---- questions --------------------------------------------------------------------------
static bool Current()
{
    return grid.built && grid.round == RecordRound();
}

static void Ready()
{
    if (Current())
        return;
    Build(&grid.elements, data_list);
    Build(&grid.nodes, Node_list);
    grid.built = true;
    grid.round = RecordRound();
}

Element *ElementBefore(int column, int row)
{
    Ready();
    return Before(grid.elements, column + 32768, row);
}

// The first record from column on, found by a walk from the head while the index is not
// built: a view at the first columns is drawn just after an Open, and a walk of a few
// records spares it the walk of both whole lists that building the index costs. Further
// than that the index is built and asked.
enum { WalkBeforeBuilding = 1024 };
template <typename R> static bool WalkFrom(R *head, int slot, R **found)
{
    R *r = head;
    for (int k = 0; k < WalkBeforeBuilding; k++, r = r->Next)
        if (r == nullptr || SlotOf(r) >= slot) {
            *found = r;
            return true;
        }
    return false;
}

Element *ElementFrom(int column)
{
    Element *found;
    if (!Current() && WalkFrom(data_list, column + 32768, &found))
        return found;
    Ready();
    return FirstFrom(grid.elements, column + 32768);
}

Node *NodeBefore(int x, int y)
{
    Ready();
    return Before(grid.nodes, x, y);
}

Node *NodeFrom(int x)
{
    Node *found;
    if (!Current() && WalkFrom(Node_list, x, &found))
        return found;
    Ready();
    return FirstFrom(grid.nodes, x);
}

// ---- keeping it ---------------------------------------------------------------------------
// An index not current is built whole when next asked: nothing to keep till then.
void IndexElementLinked(Element *e)
{
    if (Current())
        Linked(&grid.elements, e);
}

void IndexElementUnlinked(Element *e, Element *pred)
{
    if (Current())
        Unlinked(&grid.elements, e, pred);
}

void IndexNodeLinked(Node *n)
{
    if (Current())
        Linked(&grid.nodes, n);
}

void IndexNodeUnlinked(Node *n, Node *pred)
{
    if (Current())
        Unlinked(&grid.nodes, n, pred);
}

void IndexChangesRan(const ChangeLog &log)
{
    if (!Current())
        return;
    RereadChanged(&grid.elements, data_list, log.elements, log.elements_made, log.elements_gone);
    RereadChanged(&grid.nodes, Node_list, log.nodes, log.nodes_made, log.nodes_gone);
}

void DropGridIndex()
{
    grid.built = false;
}
