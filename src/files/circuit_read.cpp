// circuit_read.cpp: a circuit read back from its element file and node file. Both files
// are read a block of records at a time, each record checked as it is built into lists
// beside the circuit in memory, which gives way only once both files are sound.
#include "files/circuit_read.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "circuit/record_pool.h"
#include "files/circuit_file.h"
#include "files/circuit_records.h"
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
    // For each high half of the partner keys: where its run of nodes starts; the count
    // of its nodes, then where the run goes on.
    uint32_t digits[2][65536];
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
    size_t room = a->room < 1024 ? 1024 : a->room;
    while (room < size)
        room *= 2;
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
    size_t roomLeft;
    int64_t lastCell; // of the element before; -1 before the first
    uint16_t neutralRow;
};

static bool HeaderAccepted(const uint8_t *record)
{
    // Bytes from offset 10 on are not looked at.
    return memcmp(record, CircuitHeader, 10) == 0;
}

// The element of one record, linked after the one before. Misfit unless it stands in a
// cell of its own after the one before, with a name and a kind that exist.
static Outcome BuildElement(ElementBuild *b, const uint8_t *r, uint64_t left)
{
    uint16_t x = Get16(r + 4), y = Get16(r + 6);
    int64_t cell = int64_t(x) << 16 | y;
    // A negative column or row has its top bit set.
    if (r[0] > 3 || r[10] > LampOnBox || x >= 0x8000 || y >= 0x8000 || cell <= b->lastCell)
        return Misfit;
    b->lastCell = cell;
    if (b->roomLeft == 0) {
        b->roomLeft = TakeElementSpace(&b->room, left);
        if (b->roomLeft == 0)
            return NoMemory;
    }
    Element *e = b->room++;
    b->roomLeft--;
    *e = Element{};
    e->Name.len = r[0];
    memcpy(e->Name.ch, r + 1, r[0]);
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
    if (y > b->neutralRow)
        b->neutralRow = y;
    if (b->last != nullptr)
        b->last->Next = e;
    else
        b->first = e;
    b->last = e;
    return Sound;
}

// The header, then at least one element.
static Outcome ReadElements(RecordFile *f, ElementBuild *b)
{
    b->lastCell = -1;
    b->neutralRow = 7;
    if (f->left < 2)
        return Misfit;
    Outcome got = Sound;
    for (bool header = true; got == Sound && f->left > 0; header = false) {
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            return Unreadable;
        if (header && !HeaderAccepted(r))
            return Misfit;
        for (int i = header ? 1 : 0; i < count && got == Sound; i++)
            got = BuildElement(b, r + i * ElementRecordSize, f->left + uint64_t(count - i));
    }
    return got;
}

// ---- nodes ----------------------------------------------------------------------------
// Nodes are numbered in list order; nodes at one point stand together.
enum : uint32_t { Unpaired = UINT32_MAX, Waiting = UINT32_MAX - 1 };

struct NodeBuild {
    Node *first, *last;
    Node *room; // taken, not yet built
    size_t roomLeft;
    uint32_t count, runs;
    Grown<uint32_t> nodeKey;    // the point of each node
    Grown<uint32_t> partnerKey; // of each node, from its record
    // The node of a number: the room taken at once in runs, each run's first number and
    // record, and the run holding the first node of every RecordsPerBlock.
    Grown<uint32_t> runStart, blockRun;
    Grown<Node *> runFirst;
};

static uint32_t PointKey(uint16_t x, uint16_t y)
{
    return uint32_t(x) << 16 | y;
}

static void DropNodeBuild(NodeBuild *b)
{
    Drop(&b->nodeKey);
    Drop(&b->partnerKey);
    Drop(&b->runStart);
    Drop(&b->blockRun);
    Drop(&b->runFirst);
}

// Room in every array for the next `count` records.
static bool ReserveNodes(NodeBuild *b, int count)
{
    size_t nodes = size_t(b->count) + size_t(count);
    // Node numbers stay apart from the marks of the pairing.
    return nodes < Waiting && Reserve(&b->nodeKey, nodes) && Reserve(&b->partnerKey, nodes) &&
           Reserve(&b->blockRun, nodes / RecordsPerBlock + 1);
}

// The node of one record, linked after the one before, without its partner yet.
// Misfit when it stands before the node before.
static Outcome BuildNode(NodeBuild *b, const uint8_t *r, uint64_t left)
{
    uint32_t key = PointKey(Get16(r), Get16(r + 2));
    if (b->count != 0 && key < b->nodeKey.at[b->count - 1])
        return Misfit;
    if (b->roomLeft == 0) {
        b->roomLeft = TakeNodeSpace(&b->room, left);
        if (b->roomLeft == 0 || !Reserve(&b->runStart, b->runs + 1) ||
            !Reserve(&b->runFirst, b->runs + 1))
            return NoMemory;
        b->runStart.at[b->runs] = b->count;
        b->runFirst.at[b->runs++] = b->room;
    }
    if (b->count % RecordsPerBlock == 0)
        b->blockRun.at[b->count / RecordsPerBlock] = b->runs - 1;
    uint32_t partnerKey = PointKey(Get16(r + 4), Get16(r + 6));
    b->nodeKey.at[b->count] = key;
    b->partnerKey.at[b->count] = partnerKey;
    reading.digits[1][partnerKey >> 16]++;

    Node *n = b->room++;
    b->roomLeft--;
    *n = Node{};
    n->x = Get16(r);
    n->y = Get16(r + 2);
    n->downcon = Get16(r + 8);
    n->Idle = 1;
    n->nn = 1;
    if (b->last != nullptr)
        b->last->Next = n;
    else
        b->first = n;
    b->last = n;
    b->count++;
    return Sound;
}

static Node *NodeNumbered(const NodeBuild *b, uint32_t i)
{
    uint32_t run = b->blockRun.at[i / RecordsPerBlock];
    while (run + 1 < b->runs && b->runStart.at[run + 1] <= i)
        run++;
    return b->runFirst.at[run] + (i - b->runStart.at[run]);
}

// Puts node numbers in list order in order of their keys, keeping list order among
// equal keys; the keys differ in their low `bytes` bytes at most. A short run goes by
// insertion, as wires mostly run near their nodes and such a run is nearly in order
// already; a longer one by counting, byte by byte, with room of its length in `spare`.
enum { ShortRun = 128 }; // insertion moves each number at most this far
static void SortRun(const uint32_t *key, uint32_t *run, uint32_t length, int bytes, uint32_t *spare)
{
    if (length <= ShortRun) {
        for (uint32_t k = 1; k < length; k++) {
            uint32_t v = run[k], j = k;
            for (; j > 0 && key[run[j - 1]] > key[v]; j--)
                run[j] = run[j - 1];
            run[j] = v;
        }
        return;
    }
    for (int shift = 0; shift < 8 * bytes; shift += 8) {
        uint32_t at[256] = {};
        for (uint32_t k = 0; k < length; k++)
            at[key[run[k]] >> shift & 0xFF]++;
        for (uint32_t c = 0, sum = 0; c < 256; c++) {
            uint32_t count = at[c];
            at[c] = sum;
            sum += count;
        }
        for (uint32_t k = 0; k < length; k++)
            spare[at[key[run[k]] >> shift & 0xFF]++] = run[k];
        memcpy(run, spare, sizeof(uint32_t) * length);
    }
}

// Node numbers in order of their partner keys, in list order among equal keys: one
// counting pass by the high half of the keys (counted as the nodes were built), which
// keeps list order, then each run of one high half by the low half.
static void SortByPartnerKey(const uint32_t *key, uint32_t n, uint32_t *byPartner, uint32_t *spare)
{
    uint32_t *start = reading.digits[0], *next = reading.digits[1];
    for (uint32_t d = 0, at = 0; d < 65536; d++) {
        uint32_t count = next[d];
        start[d] = next[d] = at;
        at += count;
    }
    for (uint32_t i = 0; i < n; i++)
        byPartner[next[key[i] >> 16]++] = i;
    for (uint32_t d = 0; d < 65536; d++)
        SortRun(key, byPartner + start[d], next[d] - start[d], 2, spare);
}

// Pairs the nodes as a walk of the list does: each node not yet paired when its turn
// comes takes the first unpaired node at its record's partner point whose own record
// names its point, or else the first unpaired node there at all. Misfit when a node
// finds none. partner[i] is then the number of node i's partner.
//
// The walk is done point by point. A node whose partner point comes later waits; its
// point's nodes have had their turns before any node of the later point has, so the
// nodes waiting for a point are served when the walk reaches it, in list order, which
// is the order of their points. Sorted by partner key, they stand together in
// `byPartner`. The point's own nodes, in order of the points they name (in `named`),
// then meet them front to front; nodes are taken from those naming one point front
// first, so that a cursor which only moves on finds the first one still unpaired.
// A node whose partner point came before finds every node there paired.
static Outcome PairNodes(const NodeBuild *b, const uint32_t *byPartner, uint32_t *partner,
                         Grown<uint32_t> *named)
{
    const uint32_t n = b->count, *key = b->nodeKey.at, *partnerKey = b->partnerKey.at;
    auto keyAt = [partnerKey, byPartner](uint32_t t) { return partnerKey[byPartner[t]]; };
    for (uint32_t i = 0; i < n; i++)
        partner[i] = Unpaired;

    uint32_t t = 0; // in byPartner
    for (uint32_t start = 0, end; start < n; start = end) {
        const uint32_t here = key[start];
        for (end = start + 1; end < n && key[end] == here;)
            end++;
        // A partner key between points names no node: whoever waits for it finds none.
        for (; t < n && keyAt(t) < here; t++)
            if (partner[byPartner[t]] == Waiting)
                return Misfit;
        uint32_t length = end - start, s = 0, free = start; // no unpaired node before free
        bool sorted = false;
        for (; t < n && keyAt(t) == here; t++) {
            uint32_t i = byPartner[t];
            if (partner[i] != Waiting)
                continue;
            if (!sorted && length > 1) {
                if (!Reserve(named, 2 * size_t(length)))
                    return NoMemory;
                for (uint32_t k = 0; k < length; k++)
                    named->at[k] = start + k;
                SortRun(partnerKey, named->at, length, 4, named->at + length);
                sorted = true;
            }
            const uint32_t *by = length > 1 ? named->at : &start, from = key[i];
            while (s < length && (partnerKey[by[s]] < from ||
                                  (partnerKey[by[s]] == from && partner[by[s]] != Unpaired)))
                s++;
            uint32_t j;
            if (s < length && partnerKey[by[s]] == from) {
                j = by[s];
            } else {
                while (free < end && partner[free] != Unpaired)
                    free++;
                if (free == end)
                    return Misfit;
                j = free;
            }
            partner[i] = j;
            partner[j] = i;
        }
        // The turns of the point's own nodes that nobody took. One that names its own
        // point is the first unpaired node there itself.
        for (uint32_t j = start; j < end; j++) {
            if (partner[j] != Unpaired)
                continue;
            if (partnerKey[j] == here)
                partner[j] = j;
            else if (partnerKey[j] > here)
                partner[j] = Waiting;
            else
                return Misfit;
        }
    }
    for (; t < n; t++)
        if (partner[byPartner[t]] == Waiting)
            return Misfit;
    return Sound;
}

// Pairs the nodes built and links each to its partner. The pairing's room serves the
// sort before.
static Outcome LinkPartners(const NodeBuild *b)
{
    Grown<uint32_t> byPartner = {}, partner = {}, named = {};
    Outcome got = NoMemory;
    if (Reserve(&byPartner, b->count) && Reserve(&partner, b->count)) {
        SortByPartnerKey(b->partnerKey.at, b->count, byPartner.at, partner.at);
        got = PairNodes(b, byPartner.at, partner.at, &named);
    }
    for (uint32_t r = 0; got == Sound && r < b->runs; r++) {
        uint32_t end = r + 1 < b->runs ? b->runStart.at[r + 1] : b->count;
        Node *n = b->runFirst.at[r];
        for (uint32_t i = b->runStart.at[r]; i < end; i++, n++)
            n->Partner = NodeNumbered(b, partner.at[i]);
    }
    Drop(&byPartner);
    Drop(&partner);
    Drop(&named);
    return got;
}

static Outcome ReadNodes(RecordFile *f, NodeBuild *b)
{
    memset(reading.digits[1], 0, sizeof reading.digits[1]);
    Outcome got = Sound;
    while (got == Sound && f->left > 0) {
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            return Unreadable;
        if (!ReserveNodes(b, count))
            return NoMemory;
        for (int i = 0; i < count && got == Sound; i++)
            got = BuildNode(b, r + i * NodeRecordSize, f->left + uint64_t(count - i));
    }
    return got == Sound ? LinkPartners(b) : got;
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
    SettleInterruptedSave(files);
    SetRecordsAside();

    RecordFile elementFile = {}, nodeFile = {};
    ElementBuild elements = {};
    NodeBuild nodes = {};
    Outcome got = OpenRecords(files.element, ElementRecordSize, &elementFile);
    if (got == Sound)
        got = ReadElements(&elementFile, &elements);
    CloseRecords(&elementFile);

    // A missing node file is a circuit without wires; one that cannot be read leaves
    // the circuit without wires too, which is reported.
    bool nodesFailed = false;
    if (got == Sound) {
        Outcome nodesGot = OpenRecords(files.node, NodeRecordSize, &nodeFile);
        bool missing = nodeFile.file == nullptr &&
                       (nodeFile.error == DosFileNotFound || nodeFile.error == DosPathNotFound);
        if (nodesGot == Sound)
            nodesGot = ReadNodes(&nodeFile, &nodes);
        CloseRecords(&nodeFile);
        DropNodeBuild(&nodes);
        if (nodesGot == Misfit || nodesGot == NoMemory) {
            got = nodesGot;
        } else if (nodesGot == Unreadable) {
            nodesFailed = !missing;
            GiveNodesAside();
            nodes.first = nullptr;
        }
    }

    if (got != Sound) {
        GiveRecordsAside();
        if (got == Misfit)
            return Refused(message);
        if (elementFile.error == DosFileNotFound)
            *message = NotFoundText;
        else if (elementFile.error == DosPathNotFound)
            *message = NoPathText;
        else
            *message = IoErrorText;
        return NotOpened;
    }

    clear();
    KeepRecordsAside(); // what the clear step left of the old circuit goes too
    data_list = FirstElement = elements.first;
    LastElement = elements.last;
    NeutralRow = elements.neutralRow;
    Node_list = nodes.first;
    ViewColumnPage = ViewRowPage = 0;
    if (nodesFailed) {
        *message = IoErrorText;
        return NodesFailed;
    }
    *message = nullptr;
    return Loaded;
}
