// record_pool.cpp: element and node records, cut from blocks kept for the next circuit.
#include "circuit/record_pool.h"

#include <new>

#include "platform/record_memory.h"
#include "platform/sanitizer.h"

enum { BlockRecords = 16384 };

// The start of a block; its records follow. A block of BlockRecords comes from the heap;
// a reader that knows its count takes one block of that many, mapped whole.
struct Block {
    Block *next;
    size_t records;
};

// A record given back holds the link to the one given back before it.
struct FreeRecord {
    FreeRecord *next;
};

// The records of one type that one circuit holds: its blocks, newest first, the newest
// handed out up to `used`, and the records it gave back one at a time.
struct Records {
    Block *blocks;
    size_t used;
    FreeRecord *free;
};

// One type: the circuit in the lists, the one set aside beside it, and blocks kept
// from circuits before.
struct Store {
    Records live, aside;
    Block *spare;
};

// ---- state ----------------------------------------------------------------------------
static struct {
    Store elements, nodes;
    bool aside; // records taken now are set aside
    unsigned long round;
} pool;

template <typename Record> static Record *RecordsOf(Block *b)
{
    static_assert(alignof(Record) <= alignof(Block) && sizeof(Record) >= sizeof(FreeRecord));
    return reinterpret_cast<Record *>(b + 1);
}

static Records *Current(Store *s)
{
    return pool.aside ? &s->aside : &s->live;
}

template <typename Record> static size_t BlockBytes(size_t records)
{
    return sizeof(Block) + sizeof(Record) * records;
}

// A block at the front of r with nothing handed out: a kept one, or one from the system,
// of `want` records when that is more than a block holds. For the editor a failure ends
// the program; for the reader it is false.
template <typename Record> static bool NewBlock(Store *s, Records *r, size_t want, bool may_fail)
{
    Block *b = s->spare;
    if (b != nullptr) {
        s->spare = b->next;
    } else {
        size_t records = want > BlockRecords ? want : size_t(BlockRecords);
        if (records > BlockRecords)
            b = static_cast<Block *>(MapRecordMemory(BlockBytes<Record>(records)));
        else
            b = static_cast<Block *>(may_fail
                                         ? ::operator new(BlockBytes<Record>(records), std::nothrow)
                                         : ::operator new(BlockBytes<Record>(records)));
        if (b == nullptr)
            return false;
        b->records = records;
        SanitizerPoison(RecordsOf<Record>(b), sizeof(Record) * records);
    }
    b->next = r->blocks;
    r->blocks = b;
    r->used = 0;
    return true;
}

template <typename Record> static Record *Take(Store *s)
{
    Records *r = Current(s);
    if (r->free != nullptr) {
        FreeRecord *slot = r->free;
        SanitizerUnpoison(slot, sizeof(Record));
        r->free = slot->next;
        return new (slot) Record{};
    }
    if (r->blocks == nullptr || r->used == r->blocks->records)
        NewBlock<Record>(s, r, 1, false);
    Record *record = RecordsOf<Record>(r->blocks) + r->used++;
    SanitizerUnpoison(record, sizeof(Record));
    return new (record) Record{};
}

template <typename Record> static size_t TakeSpace(Store *s, Record **first, size_t want)
{
    Records *r = Current(s);
    // Records given back stand apart: they go out one at a time.
    if (r->free != nullptr) {
        *first = Take<Record>(s);
        return 1;
    }
    if ((r->blocks == nullptr || r->used == r->blocks->records) &&
        !NewBlock<Record>(s, r, want, true))
        return 0;
    size_t left = r->blocks->records - r->used;
    size_t n = left < want ? left : want;
    *first = RecordsOf<Record>(r->blocks) + r->used;
    r->used += n;
    SanitizerUnpoison(*first, sizeof(Record) * n);
    return n;
}

template <typename Record> static void Give(Store *s, Record *record)
{
    Records *r = Current(s);
    r->free = new (record) FreeRecord{r->free};
    SanitizerPoison(record, sizeof(Record));
}

// Every block of r is kept for later, all of its records poisoned.
template <typename Record> static void Keep(Store *s, Records *r)
{
    while (r->blocks != nullptr) {
        Block *b = r->blocks;
        r->blocks = b->next;
        SanitizerPoison(RecordsOf<Record>(b), sizeof(Record) * b->records);
        b->next = s->spare;
        s->spare = b;
    }
    *r = {};
}

// Every block of r goes back to the system.
template <typename Record> static void Release(Records *r)
{
    while (r->blocks != nullptr) {
        Block *b = r->blocks;
        r->blocks = b->next;
        size_t records = b->records;
        SanitizerUnpoison(RecordsOf<Record>(b), sizeof(Record) * records);
        if (records > BlockRecords)
            UnmapRecordMemory(b, BlockBytes<Record>(records));
        else
            ::operator delete(b);
    }
    *r = {};
}

// ---- operations -----------------------------------------------------------------------
Element *TakeElement()
{
    return Take<Element>(&pool.elements);
}

Node *TakeNode()
{
    return Take<Node>(&pool.nodes);
}

size_t TakeElementSpace(Element **first, size_t want)
{
    return TakeSpace(&pool.elements, first, want);
}

size_t TakeNodeSpace(Node **first, size_t want)
{
    return TakeSpace(&pool.nodes, first, want);
}

void GiveElement(Element *e)
{
    Give(&pool.elements, e);
}

void GiveNode(Node *n)
{
    Give(&pool.nodes, n);
}

void GiveAllRecords()
{
    pool.round++;
    Keep<Element>(&pool.elements, &pool.elements.live);
    Keep<Node>(&pool.nodes, &pool.nodes.live);
}

unsigned long RecordRound()
{
    return pool.round;
}

void SetRecordsAside()
{
    pool.aside = true;
}

void KeepRecordsAside()
{
    // Anything of the circuit before that is still out goes back with it.
    GiveAllRecords();
    pool.elements.live = pool.elements.aside;
    pool.nodes.live = pool.nodes.aside;
    pool.elements.aside = pool.nodes.aside = {};
    pool.aside = false;
}

void GiveRecordsAside()
{
    Release<Element>(&pool.elements.aside);
    Release<Node>(&pool.nodes.aside);
    pool.aside = false;
}
