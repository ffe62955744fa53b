// circuit_read.cpp: a circuit read back from its element file and node file. Both files
// are read a block of records at a time, each record checked as it is built into lists
// beside the circuit in memory, which gives way only once both files are sound.
#include "files/circuit_read.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "circuit/record_pool.h"
#include "files/circuit_names.h"
#include "files/circuit_records.h"
#include "files/save_steps.h"
#include "platform/dos.h"

static const char NotFoundText[] = "File not found";
static const char NoPathText[] = "No such path";
static const char IoErrorText[] = "I/O error occured";
static const char BadFormatText[] = "Invalid File Format";

// How reading a file ends: sound; refused as no circuit file; the file could not be
// read; memory ran out.
enum Outcome { Sound, Misfit, Unreadable, NoMemory };

// ---- state ----------------------------------------------------------------------------
static struct {
    uint8_t block[size_t(RecordsPerBlock) * ElementRecordSize]; // the records at hand
} reading;

// ---- growing arrays -------------------------------------------------------------------
// Room for them comes from the system, which may have none left: a file that does not
// fit is refused, and the program goes on.
template <typename T> struct Grown {
    T *at;
    size_t room;
};

// Room for at least `size`; what the array holds stays.
template <typename T> static bool Reserve(Grown<T> *a, size_t size)
{
    if (size <= a->room)
        return true;
    // Doubled as it grows, or what is asked for when that is more: the callers that
    // know their counts ask for them at once.
    size_t room = a->room < 512 ? 1024 : a->room * 2;
    room = room < size ? size : room;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T is the pointer the array holds
    void *at = realloc(a->at, sizeof(T) * room);
    if (at == nullptr)
        return false;
    a->at = static_cast<T *>(at);
    a->room = room;
    return true;
}

template <typename T> static void Drop(Grown<T> *a)
{
    free(a->at);
    *a = {};
}

// ---- memory ---------------------------------------------------------------------------
// Whether the process may still have `bytes`. Files that would not fit are not read on:
// running out half way would end the program. Each file is asked for once its first
// block has passed, so that a file of another kind is refused as such.
static bool Fits(uint64_t bytes)
{
    return bytes <= DosMemAvail();
}

// ---- files of records -----------------------------------------------------------------
struct RecordFile {
    DosFile *file;
    DosFileError error; // why it could not be opened
    int size;           // bytes of a record
    uint64_t left;      // records not yet read
};

// Opens the file and counts its records; Misfit when it does not hold whole records.
static Outcome OpenRecords(const char *path, int size, RecordFile *f)
{
    f->size = size;
    f->file = DosOpenRead(path, &f->error);
    if (f->file == nullptr)
        return Unreadable;
    int64_t bytes = DosFileSize(f->file);
    if (bytes < 0)
        return Unreadable;
    f->left = uint64_t(bytes) / uint64_t(size);
    return bytes % size == 0 ? Sound : Misfit;
}

// The next block of records, *count of them; nullptr when the file cannot be read.
static const uint8_t *ReadBlock(RecordFile *f, int *count)
{
    *count = f->left < RecordsPerBlock ? int(f->left) : RecordsPerBlock;
    f->left -= uint64_t(*count);
    return DosReadRecord(f->file, reading.block, *count * f->size) ? reading.block : nullptr;
}

static void CloseRecords(RecordFile *f)
{
    if (f->file != nullptr)
        DosClose(f->file);
    f->file = nullptr;
}

// ---- elements -------------------------------------------------------------------------
struct ElementBuild {
    Element *first, *last;
    Element *room; // taken, not yet built
    size_t room_left;
    int64_t last_cell; // of the element before; -1 before the first
    uint16_t neutral_row;
};

static_assert(std::endian::native == std::endian::little && sizeof(PString3) == 4,
              "a name is its record's first four bytes as they stand");
static const uint32_t NameMask[4] = {0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF}; // by length

static bool HeaderAccepted(const uint8_t *record)
{
    // Bytes from offset 10 on are not looked at.
    return memcmp(record, CircuitHeader, 10) == 0;
}

// The elements of `count` records, each linked after the one before; `left` records
// follow them in the file. Misfit at the first record that does not stand in a cell of
// its own after the one before, with a name and a kind that exist. The build is kept
// in locals while a block is built, none of whose addresses is taken: every store into
// a record could otherwise change them, as far as the compiler knows, and they would be
// fetched again for every record. The builds of both lists start on a cache line: where
// their loops fall otherwise shifts with code elsewhere, and costs up to half their time.
[[gnu::noinline, gnu::aligned(64)]] static Outcome
BuildElements(ElementBuild *build, const uint8_t *r, int count, uint64_t left)
{
    Element *first = build->first, *last = build->last, *room = build->room;
    size_t room_left = build->room_left;
    int64_t last_cell = build->last_cell;
    uint16_t neutral_row = build->neutral_row;
    Outcome got = Sound;
    for (int i = 0; i < count; i++, r += ElementRecordSize) {
        uint16_t x = Get16(r + 4), y = Get16(r + 6);
        int64_t cell = int64_t(x) << 16 | y;
        // A negative column or row has its top bit set.
        if (r[0] > 3 || r[10] > LampOnBox || x >= 0x8000 || y >= 0x8000 || cell <= last_cell) {
            got = Misfit;
            break;
        }
        last_cell = cell;
        if (room_left == 0) {
            Element *taken;
            room_left = TakeElementSpace(&taken, left + uint64_t(count - i));
            if (room_left == 0) {
                got = NoMemory;
                break;
            }
            room = taken;
        }
        Element *e = room++;
        room_left--;
        // The name's places past its length hold 0: the record's first four bytes, the
        // length byte first, masked.
        uint32_t name;
        memcpy(&name, r, sizeof name);
        name &= NameMask[r[0]];
        *e = Element{};
        memcpy(&e->Name, &name, sizeof name);
        e->Posx = int16_t(x);
        e->Posy = int16_t(y);
        e->Downcon = Get16(r + 8);
        e->Kind = e->OrigKind = r[10];
        e->Idle = 1;
        e->nn = 1;
        if (IsTimerKind(r[10])) {
            e->Delay = int16_t(Get16(r + 11));
            e->TgtHour = TimerIdle;
        }
        neutral_row = y > neutral_row ? y : neutral_row;
        if (last != nullptr)
            last->Next = e;
        else
            first = e;
        last = e;
    }
    *build = {first, last, room, room_left, last_cell, neutral_row};
    return got;
}

// The header, then at least one element.
static Outcome ReadElements(RecordFile *f, ElementBuild *b)
{
    b->last_cell = -1;
    b->neutral_row = 7;
    if (f->left < 2)
        return Misfit;
    const uint64_t records = f->left - 1;
    Outcome got = Sound;
    for (int block = 0; got == Sound && f->left > 0; block++) {
        bool header = block == 0;
        if (block == 1 && records > RecordsPerBlock && !Fits(records * sizeof(Element)))
            return NoMemory;
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            return Unreadable;
        if (header && !HeaderAccepted(r))
            return Misfit;
        int skip = header ? 1 : 0;
        // Room for the whole file is taken only once the memory for it has been asked
        // for: until then, for this block.
        got = BuildElements(b, r + skip * ElementRecordSize, count - skip, header ? 0 : f->left);
    }
    return got;
}

// ---- nodes ----------------------------------------------------------------------------
// The node records are built as their blocks come in, and paired as far as the points
// read are whole: the nodes of a point stand together in the file, and a node's turn
// needs nothing after its own point. Until a node is paired, its record's Partner holds
// the key of the point its file record names, and ViaWire says how far its pairing has
// come; every node of a file read whole is paired, and its ViaWire is 0 again.
enum : uint8_t { Paired = 0, Unpaired = 1, Waiting = 2 };
enum : uint32_t { MostNodes = UINT32_MAX - 2 }; // node numbers are 32 bits wide

static_assert(sizeof(void *) >= sizeof(uint32_t), "a partner key fits where its pointer goes");

static uint32_t PointKey(uint16_t x, uint16_t y)
{
    return uint32_t(x) << 16 | y;
}

static uint32_t KeyOf(const Node *n)
{
    return PointKey(n->x, n->y);
}

static uint32_t PartnerKeyOf(const Node *n)
{
    uint32_t key;
    memcpy(&key, &n->Partner, sizeof key);
    return key;
}

// Entries of a key in the high 32 bits and a number in the low 32, for sorting by key
// with the numbers in order among equal keys.
static uint64_t Entry(uint32_t key, uint32_t number)
{
    return uint64_t(key) << 32 | number;
}

static uint32_t KeyOf(uint64_t entry)
{
    return uint32_t(entry >> 32);
}

static uint32_t NumberOf(uint64_t entry)
{
    return uint32_t(entry);
}

// The nodes waiting for a later point, by their partner keys and numbers, smallest
// first. They come in order of their numbers, and mostly of their partner keys too, as a
// wire mostly runs to the next point along: while they do, the queue is a plain line
// from its head; one coming out of order makes it a heap until it empties.
struct Waiter {
    uint64_t order; // Entry(partner key, number)
    Node *node;
};

struct WaitingNodes {
    Grown<Waiter> at;
    size_t head, end;
    bool heap;
};

static bool Later(const Waiter &a, const Waiter &b)
{
    return a.order > b.order;
}

static bool Wait(WaitingNodes *w, Waiter waiter)
{
    Waiter *at = w->at.at;
    if (!w->heap && w->end > w->head && waiter.order < at[w->end - 1].order) {
        memmove(at, at + w->head, sizeof(Waiter) * (w->end - w->head));
        w->end -= w->head;
        w->head = 0;
        std::make_heap(at, at + w->end, Later);
        w->heap = true;
    }
    if (w->end == w->at.room) {
        if (w->head > 0 && w->head >= w->end / 2) {
            memmove(at, at + w->head, sizeof(Waiter) * (w->end - w->head));
            w->end -= w->head;
            w->head = 0;
        } else if (!Reserve(&w->at, w->end + 1)) {
            return false;
        }
        at = w->at.at;
    }
    at[w->end++] = waiter;
    if (w->heap)
        std::push_heap(at, at + w->end, Later);
    return true;
}

static bool AnyWaiting(const WaitingNodes *w)
{
    return w->end > w->head;
}

static const Waiter &FirstWaiting(const WaitingNodes *w)
{
    return w->at.at[w->head];
}

static void Served(WaitingNodes *w)
{
    if (w->heap) {
        std::pop_heap(w->at.at, w->at.at + w->end, Later);
        w->heap = --w->end > 0;
    } else if (++w->head == w->end) {
        w->head = w->end = 0;
    }
}

// Room for the records: runs of them one after another, each with the number of its
// first node, and for every RecordsPerBlock numbers the run that holds the first.
struct NodeRoom {
    uint32_t runs;
    Grown<Node *> first;
    Grown<uint32_t> start, block_run;
};

static void DropNodeRoom(NodeRoom *room)
{
    Drop(&room->first);
    Drop(&room->start);
    Drop(&room->block_run);
}

// Room for up to `want` more nodes, the first of them numbered `at`, from *first on;
// the count of them, 0 when memory has run out.
static size_t TakeNodeRoom(NodeRoom *room, uint32_t at, uint64_t want, Node **first)
{
    size_t taken = TakeNodeSpace(first, size_t(want));
    if (taken == 0 || !Reserve(&room->first, room->runs + 1) ||
        !Reserve(&room->start, room->runs + 1) ||
        !Reserve(&room->block_run, (at + taken) / RecordsPerBlock + 1))
        return 0;
    room->first.at[room->runs] = *first;
    room->start.at[room->runs++] = at;
    for (uint32_t b = (at + RecordsPerBlock - 1) / RecordsPerBlock;
         b * RecordsPerBlock < at + taken; b++)
        room->block_run.at[b] = room->runs - 1;
    return taken;
}

static inline Node *NodeNumbered(const NodeRoom *room, uint32_t i)
{
    uint32_t run = room->block_run.at[i / RecordsPerBlock];
    while (run + 1 < room->runs && room->start.at[run + 1] <= i)
        run++;
    return room->first.at[run] + (i - room->start.at[run]);
}

// Whether a drawing can make a node at `key` with its partner at `partner_key`: node
// column 0 serves no element column, no column or row lies past the last one an element
// can take, and a wire joins two different points.
static bool DrawableNode(uint32_t key, uint32_t partner_key)
{
    auto in_grid = [](uint32_t k) {
        return k >> 16 != 0 && k >> 16 <= 0x8000 && (k & 0xFFFF) <= 0x8000;
    };
    return key != partner_key && in_grid(key) && in_grid(partner_key);
}

// Puts a run of entries in order; their keys differ in their low `bytes` bytes at most,
// and the numbers are in order already. A short run goes by insertion, as wires mostly
// run near their nodes and such a run is nearly in order already; a longer one by
// counting, byte by byte, with room of its length in `spare`.
enum { ShortRun = 128 }; // insertion moves each entry at most this far
static void SortRun(uint64_t *run, uint32_t length, int bytes, uint64_t *spare)
{
    if (length <= ShortRun) {
        for (uint32_t k = 1; k < length; k++) {
            uint64_t v = run[k];
            uint32_t j = k;
            for (; j > 0 && run[j - 1] > v; j--)
                run[j] = run[j - 1];
            run[j] = v;
        }
        return;
    }
    for (int shift = 32; shift < 32 + 8 * bytes; shift += 8) {
        uint32_t at[256] = {};
        for (uint32_t k = 0; k < length; k++)
            at[run[k] >> shift & 0xFF]++;
        for (uint32_t c = 0, sum = 0; c < 256; c++) {
            uint32_t count = at[c];
            at[c] = sum;
            sum += count;
        }
        for (uint32_t k = 0; k < length; k++)
            spare[at[run[k] >> shift & 0xFF]++] = run[k];
        memcpy(run, spare, sizeof(uint64_t) * length);
    }
}

static void Pair(Node *a, Node *b)
{
    a->Partner = b;
    b->Partner = a;
    a->ViaWire = b->ViaWire = Paired;
}

struct PointSort {
    Grown<uint64_t> named, spare;
};

// The turns at a point of one node, `lone`, numbered `number`: the first node waiting for
// the point takes it, and no other may wait for it; when none does, its own turn comes.
static inline Outcome LoneTurn(WaitingNodes *waiting, Node *lone, uint32_t number)
{
    const uint32_t here = KeyOf(lone);
    if (AnyWaiting(waiting)) {
        const Waiter &first = FirstWaiting(waiting);
        if (KeyOf(first.order) < here)
            return Misfit;
        if (KeyOf(first.order) == here) {
            Pair(first.node, lone);
            Served(waiting);
            return AnyWaiting(waiting) && KeyOf(FirstWaiting(waiting).order) == here ? Misfit
                                                                                     : Sound;
        }
    }
    const uint32_t partner_key = PartnerKeyOf(lone);
    if (partner_key < here)
        return Misfit;
    if (partner_key == here) {
        Pair(lone, lone);
        return Sound;
    }
    lone->ViaWire = Waiting;
    return Wait(waiting, {Entry(partner_key, number), lone}) ? Sound : NoMemory;
}

// The turns of the `length` nodes of one point, from `first`, numbered from `start`, as
// a walk of the list takes them: each node not yet paired when its turn comes takes the
// first unpaired node at its record's partner point whose own record names its point,
// or else the first unpaired node there at all. Misfit when a node finds none.
//
// A node whose partner point comes later waits; its point's nodes have had their turns
// before any node of the later point has, so the nodes waiting for a point are served
// when the walk reaches it, in list order, which is the order of their points: smallest
// first in `waiting`. The point's own nodes, in order of the points they name (in
// `named`), then meet them front to front; nodes are taken from those naming one point
// front first, so that a cursor which only moves on finds the first one still unpaired.
// A node whose partner point came before finds every node there paired.
static Outcome PairPoint(const NodeRoom *room, PointSort *sort, WaitingNodes *waiting, Node *first,
                         uint32_t start, uint32_t length)
{
    if (length == 1)
        return LoneTurn(waiting, first, start);
    const uint32_t here = KeyOf(first);
    // A partner key between points names no node: whoever waits for it finds none.
    if (AnyWaiting(waiting) && KeyOf(FirstWaiting(waiting).order) < here)
        return Misfit;
    uint32_t s = 0, free = 0; // in named; no unpaired node of the point before free
    Node *free_node = first;
    bool sorted = false;
    for (; AnyWaiting(waiting) && KeyOf(FirstWaiting(waiting).order) == here; Served(waiting)) {
        Node *waiter = FirstWaiting(waiting).node;
        Node *taken;
        if (!sorted) {
            if (!Reserve(&sort->named, length) ||
                (length > ShortRun && !Reserve(&sort->spare, length)))
                return NoMemory;
            Node *n = first;
            for (uint32_t k = 0; k < length; k++, n = n->Next)
                sort->named.at[k] = Entry(PartnerKeyOf(n), start + k);
            SortRun(sort->named.at, length, 4, sort->spare.at);
            sorted = true;
        }
        const uint64_t *named = sort->named.at;
        const uint32_t from = KeyOf(waiter);
        while (s < length && (KeyOf(named[s]) < from ||
                              (KeyOf(named[s]) == from &&
                               NodeNumbered(room, NumberOf(named[s]))->ViaWire != Unpaired)))
            s++;
        if (s < length && KeyOf(named[s]) == from) {
            taken = NodeNumbered(room, NumberOf(named[s]));
        } else {
            for (; free < length && free_node->ViaWire != Unpaired; free++)
                free_node = free_node->Next;
            taken = free < length ? free_node : nullptr;
        }
        if (taken == nullptr)
            return Misfit;
        Pair(waiter, taken);
    }
    // The turns of the point's own nodes that nobody took. One that names its own point
    // is the first unpaired node there itself.
    Node *n = first;
    for (uint32_t k = 0; k < length; k++, n = n->Next) {
        if (n->ViaWire != Unpaired)
            continue;
        const uint32_t partner_key = PartnerKeyOf(n);
        if (partner_key == here) {
            Pair(n, n);
        } else if (partner_key > here) {
            n->ViaWire = Waiting;
            if (!Wait(waiting, {Entry(partner_key, start + k), n}))
                return NoMemory;
        } else {
            return Misfit;
        }
    }
    return Sound;
}

struct NodeRead {
    NodeRoom room;
    Node *next; // room taken, not yet built
    size_t left;
    uint32_t count;     // nodes built
    Node *first, *last; // of the list built
    Node *point;        // the first node of the last point, whose turns are still to come
    uint32_t point_start;
    WaitingNodes waiting;
    PointSort sort;
};

static void DropNodeRead(NodeRead *d)
{
    DropNodeRoom(&d->room);
    Drop(&d->waiting.at);
    Drop(&d->sort.named);
    Drop(&d->sort.spare);
}

// The nodes of `count` records, each linked after the one before; `left` records follow
// them in the file. Misfit at the first that stands before the node before, or that no
// drawing can make. Each point's nodes take their turns once the first node of the next
// point comes; the last point's wait for the next block. The build is kept in locals
// while a block is built, as the elements' is.
[[gnu::noinline, gnu::aligned(64)]] static Outcome BuildNodes(NodeRead *d, const uint8_t *r,
                                                              int count, uint64_t left)
{
    if (uint64_t(d->count) + uint64_t(count) > MostNodes)
        return NoMemory;
    Node *next = d->next, *first = d->first, *last = d->last, *point = d->point;
    size_t room_left = d->left;
    uint32_t n = d->count, point_start = d->point_start;
    WaitingNodes waiting = d->waiting;
    uint32_t last_key = last == nullptr ? 0 : KeyOf(last);
    Outcome got = Sound;
    for (int i = 0; i < count; i++, r += NodeRecordSize) {
        uint16_t x = Get16(r), y = Get16(r + 2);
        uint32_t k = PointKey(x, y), pk = PointKey(Get16(r + 4), Get16(r + 6));
        if (k < last_key || !DrawableNode(k, pk)) {
            got = Misfit;
            break;
        }
        if (point != nullptr && k != last_key) {
            got = n - point_start == 1 ? LoneTurn(&waiting, point, point_start)
                                       : PairPoint(&d->room, &d->sort, &waiting, point, point_start,
                                                   n - point_start);
            if (got != Sound)
                break;
            point = nullptr;
        }
        last_key = k;
        if (room_left == 0) {
            Node *taken;
            room_left = TakeNodeRoom(&d->room, n, left + uint64_t(count - i), &taken);
            if (room_left == 0) {
                got = NoMemory;
                break;
            }
            next = taken;
        }
        Node *node = next++;
        room_left--;
        *node = Node{nullptr, nullptr, x, y, Get16(r + 8), 1, Unpaired, 0, 1};
        memcpy(&node->Partner, &pk, sizeof pk);
        if (last != nullptr)
            last->Next = node;
        else
            first = node;
        last = node;
        if (point == nullptr) {
            point = node;
            point_start = n;
        }
        n++;
    }
    d->next = next;
    d->left = room_left;
    d->count = n;
    d->first = first;
    d->last = last;
    d->point = point;
    d->point_start = point_start;
    d->waiting = waiting;
    return got;
}

static Outcome ReadNodes(RecordFile *f, Node **first)
{
    // Room for the first block, then, once it has passed, for the file's nodes at once:
    // the file's size says how many there are.
    NodeRead d = {};
    const uint64_t records = f->left;
    Outcome got = Sound;
    for (int block = 0; got == Sound && f->left > 0; block++) {
        // The records, and room beside them for pairing them: for the nodes waiting for
        // a later point and the sorting of a crowded point's nodes, which in the files
        // of drawings stay far smaller.
        const uint64_t beside = 26;
        if (block == 1 && !Fits(records * (sizeof(Node) + beside))) {
            got = NoMemory;
            break;
        }
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            got = Unreadable;
        else
            got = BuildNodes(&d, r, count, block == 0 ? 0 : f->left);
    }
    // The last point's turns; then no node may be left waiting.
    if (got == Sound && d.point != nullptr)
        got = PairPoint(&d.room, &d.sort, &d.waiting, d.point, d.point_start,
                        d.count - d.point_start);
    if (got == Sound && AnyWaiting(&d.waiting))
        got = Misfit;
    if (got == Sound)
        *first = d.first;
    DropNodeRead(&d);
    return got;
}

// ---- reading a circuit ----------------------------------------------------------------
static ReadResult Refused(const char **message)
{
    *message = BadFormatText;
    return BadFormat;
}

ReadResult ReadCircuit(const char *typed, void (*clear)(), const char **message)
{
    CircuitFiles files = CircuitFileNames(typed, false);
    // Never in the middle of another program's Save. Where no lock file can be made
    // (a folder that cannot be written), no Save can be under way either.
    DosLock *lock;
    bool settled = TakeSaveLock(typed, false, &lock) && SettleInterruptedSave(typed, false);
    DropSaveLock(lock);
    if (!settled) {
        *message = IoErrorText;
        return NotOpened;
    }
    SetRecordsAside();

    RecordFile element_file = {}, node_file = {};
    ElementBuild elements = {};
    Node *nodes = nullptr;
    Outcome got = OpenRecords(files.element.c_str(), ElementRecordSize, &element_file);
    if (got == Sound)
        got = ReadElements(&element_file, &elements);
    CloseRecords(&element_file);

    // A missing node file is a circuit without wires; one that cannot be read leaves
    // the circuit without wires too, which is reported.
    bool nodes_failed = false;
    if (got == Sound) {
        Outcome nodes_got = OpenRecords(files.node.c_str(), NodeRecordSize, &node_file);
        bool missing = node_file.file == nullptr &&
                       (node_file.error == DosFileNotFound || node_file.error == DosPathNotFound);
        if (nodes_got == Sound)
            nodes_got = ReadNodes(&node_file, &nodes);
        // Records are built only once the whole file has been read.
        if (nodes_got == Misfit || nodes_got == NoMemory)
            got = nodes_got;
        else if (nodes_got == Unreadable)
            nodes_failed = !missing;
        CloseRecords(&node_file);
    }

    if (got != Sound) {
        GiveRecordsAside();
        if (got == Misfit)
            return Refused(message);
        if (element_file.error == DosFileNotFound)
            *message = NotFoundText;
        else if (element_file.error == DosPathNotFound)
            *message = NoPathText;
        else
            *message = IoErrorText;
        return NotOpened;
    }

    Element *before = data_list;
    clear();
    if (before != nullptr && data_list == before) {
        GiveRecordsAside();
        *message = nullptr;
        return Kept;
    }
    KeepRecordsAside(); // what the clear step left of the old circuit goes too
    data_list = FirstElement = elements.first;
    LastElement = elements.last;
    NeutralRow = elements.neutral_row;
    Node_list = nodes;
    ViewColumnPage = ViewRowPage = 0;
    if (nodes_failed) {
        *message = IoErrorText;
        return NodesFailed;
    }
    *message = nullptr;
    return Loaded;
}
