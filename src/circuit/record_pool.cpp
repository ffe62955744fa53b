// record_pool.cpp: element and node records, cut from blocks kept for the next circuit.
#include "circuit/record_pool.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "platform/sanitizer.h"

// Under AddressSanitizer every record is a heap block of its own, so that a record used
// after its release, or never released, is reported.
#ifdef PLATFORM_ADDRESS_SANITIZER
Element *TakeElement()
{
    return new Element{};
}

Node *TakeNode()
{
    return new Node{};
}

size_t TakeElementSpace(Element **first, size_t)
{
    *first = new Element;
    return 1;
}

size_t TakeNodeSpace(Node **first, size_t)
{
    *first = new Node;
    return 1;
}

void GiveElement(Element *e)
{
    delete e;
}

void GiveNode(Node *n)
{
    delete n;
}

void GiveAllRecords(Element *elements, Node *nodes)
{
    while (elements != nullptr) {
        Element *next = elements->Next;
        delete elements;
        elements = next;
    }
    while (nodes != nullptr) {
        Node *next = nodes->Next;
        delete nodes;
        nodes = next;
    }
}

// Heap blocks of their own stand apart anyway.
void SetRecordsAside() {}
void KeepRecordsAside() {}

void GiveRecordsAside(Element *elements, Node *nodes)
{
    GiveAllRecords(elements, nodes);
}

#else
enum { RecordsPerBlock = 16384 };

// A record given back holds the link to the one given back before it.
struct FreeRecord {
    FreeRecord *next;
};

// The records of one type. Records are handed out from blocks [0, filled), of the last
// of them only the first `used`; the blocks after those were kept from a circuit before.
// While records are set aside, those taken before stand in blocks [0, mark), the last
// of them used up to `markUsed`, with `markFree` their records given back; the records
// set aside start on a block of their own.
struct Blocks {
    std::vector<std::byte *> block;
    size_t filled, used;
    FreeRecord *free;
    bool aside;
    size_t mark, markUsed;
    FreeRecord *markFree;
};

// ---- state ----------------------------------------------------------------------------
static struct {
    Blocks elements, nodes;
} pool;

// Makes the block after the last one handed out the block at hand.
template <typename Record> static void NextBlock(Blocks *b)
{
    if (b->filled == b->block.size())
        b->block.push_back(
            static_cast<std::byte *>(::operator new(sizeof(Record) * RecordsPerBlock)));
    b->filled++;
    b->used = 0;
}

template <typename Record> static Record *Take(Blocks *b)
{
    static_assert(sizeof(Record) >= sizeof(FreeRecord) && alignof(Record) >= alignof(FreeRecord));
    if (b->free != nullptr) {
        FreeRecord *slot = b->free;
        b->free = slot->next;
        return new (slot) Record{};
    }
    if (b->filled == 0 || b->used == RecordsPerBlock)
        NextBlock<Record>(b);
    return new (b->block[b->filled - 1] + sizeof(Record) * b->used++) Record{};
}

template <typename Record> static size_t TakeSpace(Blocks *b, Record **first, size_t want)
{
    // Records given back stand apart: they go out one at a time.
    if (b->free != nullptr || want <= 1) {
        *first = Take<Record>(b);
        return 1;
    }
    if (b->filled == 0 || b->used == RecordsPerBlock)
        NextBlock<Record>(b);
    size_t n = RecordsPerBlock - b->used < want ? RecordsPerBlock - b->used : want;
    *first = reinterpret_cast<Record *>(b->block[b->filled - 1] + sizeof(Record) * b->used);
    b->used += n;
    return n;
}

static void Give(Blocks *b, void *record)
{
    b->free = new (record) FreeRecord{b->free};
}

static void GiveAll(Blocks *b)
{
    if (!b->aside) {
        b->filled = b->used = 0;
        b->free = nullptr;
        return;
    }
    // The blocks before the mark go behind those set aside, with the spare ones.
    std::rotate(b->block.begin(), b->block.begin() + ptrdiff_t(b->mark),
                b->block.begin() + ptrdiff_t(b->filled));
    b->filled -= b->mark;
    b->mark = b->markUsed = 0;
    b->markFree = nullptr;
}

static void SetAside(Blocks *b)
{
    b->aside = true;
    b->mark = b->filled;
    b->markUsed = b->used;
    b->markFree = b->free;
    b->used = RecordsPerBlock; // the next record starts a block
    b->free = nullptr;
}

static void KeepAside(Blocks *b)
{
    // Records taken before that are still there become ordinary records beside the rest.
    b->aside = false;
    b->free = b->markFree;
    b->mark = b->markUsed = 0;
    b->markFree = nullptr;
}

static void GiveAside(Blocks *b)
{
    b->aside = false;
    b->filled = b->mark;
    b->used = b->markUsed;
    b->free = b->markFree;
    b->mark = b->markUsed = 0;
    b->markFree = nullptr;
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

void GiveAllRecords(Element *, Node *)
{
    GiveAll(&pool.elements);
    GiveAll(&pool.nodes);
}

void SetRecordsAside()
{
    SetAside(&pool.elements);
    SetAside(&pool.nodes);
}

void KeepRecordsAside()
{
    KeepAside(&pool.elements);
    KeepAside(&pool.nodes);
}

void GiveRecordsAside(Element *, Node *)
{
    GiveAside(&pool.elements);
    GiveAside(&pool.nodes);
}
#endif
