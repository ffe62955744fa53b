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
    uint32_t digits[2][65536]; // the sort's counts of the low and the high half of keys
} reading;

// ---- growing arrays -------------------------------------------------------------------
// Room for them comes from the system, which may have none left: a file that does not
// fit is refused, and the program goes on.
template <typename T> struct Grown {
    T *at;
    size_t size, room;
};

template <typename T> static bool SetSize(Grown<T> *a, size_t size)
{
    if (size > a->room) {
        size_t room = a->room < 1024 ? 1024 : a->room;
        while (room < size)
            room *= 2;
        void *at = realloc(a->at, sizeof(T) * room);
        if (at == nullptr)
            return false;
        a->at = static_cast<T *>(at);
        a->room = room;
    }
    a->size = size;
    return true;
}

template <typename T> static bool Append(Grown<T> *a, T value)
{
    if (!SetSize(a, a->size + 1))
        return false;
    a->at[a->size - 1] = value;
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
// Nodes are numbered in list order; nodes at one point stand together, and the points
// are numbered in list order too.
enum : uint32_t { Unpaired = UINT32_MAX, Waiting = UINT32_MAX - 1 };

struct NodeBuild {
    Node *first, *last;
    Node *room; // taken, not yet built
    size_t roomLeft;
    uint32_t count;
    Grown<uint32_t> partnerKey; // of each node, from its record
    Grown<uint32_t> point;      // of each node
    Grown<uint32_t> pointKey;   // of each point
    Grown<uint32_t> pointStart; // first node of each point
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
    Drop(&b->partnerKey);
    Drop(&b->point);
    Drop(&b->pointKey);
    Drop(&b->pointStart);
    Drop(&b->runStart);
    Drop(&b->blockRun);
    Drop(&b->runFirst);
}

// The node of one record, linked after the one before, without its partner yet.
// Misfit when it stands before the node before.
static Outcome BuildNode(NodeBuild *b, const uint8_t *r, uint64_t left)
{
    uint32_t key = PointKey(Get16(r), Get16(r + 2));
    uint32_t lastKey = b->count == 0 ? 0 : b->pointKey.at[b->pointKey.size - 1];
    if (key < lastKey)
        return Misfit;
    if (b->count == Waiting) // node numbers stay apart from the marks
        return NoMemory;
    if (b->roomLeft == 0) {
        b->roomLeft = TakeNodeSpace(&b->room, left);
        if (b->roomLeft == 0 || !Append(&b->runStart, b->count) || !Append(&b->runFirst, b->room))
            return NoMemory;
    }
    if (b->count % RecordsPerBlock == 0 && !Append(&b->blockRun, uint32_t(b->runStart.size - 1)))
        return NoMemory;
    bool newPoint = b->count == 0 || key != lastKey;
    if (newPoint && (!Append(&b->pointKey, key) || !Append(&b->pointStart, b->count)))
        return NoMemory;
    if (!Append(&b->partnerKey, PointKey(Get16(r + 4), Get16(r + 6))) ||
        !Append(&b->point, uint32_t(b->pointKey.size - 1)))
        return NoMemory;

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
    while (run + 1 < b->runStart.size && b->runStart.at[run + 1] <= i)
        run++;
    return b->runFirst.at[run] + (i - b->runStart.at[run]);
}

// Node numbers in order of their partner keys, in list order among equal keys: two
// passes of a counting sort, by the low half of the keys and then by the high half.
static void SortByPartnerKey(const uint32_t *key, uint32_t n, uint32_t *order, uint32_t *spare)
{
    uint32_t *low = reading.digits[0], *high = reading.digits[1];
    memset(reading.digits, 0, sizeof reading.digits);
    for (uint32_t i = 0; i < n; i++) {
        low[key[i] & 0xFFFF]++;
        high[key[i] >> 16]++;
    }
    for (uint32_t d = 0, lowAt = 0, highAt = 0; d < 65536; d++) {
        uint32_t l = low[d], h = high[d];
        low[d] = lowAt, high[d] = highAt;
        lowAt += l, highAt += h;
    }
    for (uint32_t i = 0; i < n; i++)
        spare[low[key[i] & 0xFFFF]++] = i;
    for (uint32_t k = 0; k < n; k++)
        order[high[key[spare[k]] >> 16]++] = spare[k];
}

// Pairs the nodes as a walk of the list does: each node not yet paired when its turn
// comes takes the first unpaired node at its record's partner point whose own record
// names its point, or else the first unpaired node there at all. Misfit when a node
// finds none. partner[i] is then the number of node i's partner.
//
// The walk is done point by point. A node whose partner point comes later waits; its
// point's nodes have had their turns before any node of the later point has, so the
// nodes waiting for a point are served when the walk reaches it, in list order. Sorted
// by partner key, they stand together in `order`, and so do the nodes of any point A
// that name a point B, in list order; nodes are taken from such a run front first, so
// a cursor for each point's run that only moves on finds the first one still unpaired.
// A node whose partner point came before finds every node there paired.
static Outcome PairNodes(const NodeBuild *b, uint32_t *partner, uint32_t *order, uint32_t *cursor)
{
    const uint32_t n = b->count, points = uint32_t(b->pointKey.size);
    const uint32_t *key = b->partnerKey.at, *point = b->point.at, *pointKey = b->pointKey.at;
    SortByPartnerKey(key, n, order, partner);
    for (uint32_t i = 0; i < n; i++)
        partner[i] = Unpaired;

    uint32_t t = 0; // in `order`
    for (uint32_t p = 0; p < points; p++) {
        const uint32_t here = pointKey[p], start = b->pointStart.at[p];
        const uint32_t end = p + 1 < points ? b->pointStart.at[p + 1] : n;
        // A partner key between points names no node: whoever waits for it finds none.
        for (; t < n && key[order[t]] < here; t++)
            if (partner[order[t]] == Waiting)
                return Misfit;
        cursor[p] = t;
        uint32_t free = start; // no unpaired node of p before it
        for (; t < n && key[order[t]] == here; t++) {
            uint32_t i = order[t];
            if (partner[i] != Waiting)
                continue;
            uint32_t a = point[i], c = cursor[a];
            while (c < n && key[order[c]] == pointKey[a] &&
                   (point[order[c]] < p || (point[order[c]] == p && partner[order[c]] != Unpaired)))
                c++;
            cursor[a] = c;
            uint32_t j;
            if (c < n && key[order[c]] == pointKey[a] && point[order[c]] == p) {
                j = order[c];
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
        // The turns of p's own nodes that nobody took. One that names its own point is
        // the first unpaired node there itself.
        for (uint32_t j = start; j < end; j++) {
            if (partner[j] != Unpaired)
                continue;
            if (key[j] == here)
                partner[j] = j;
            else if (key[j] > here)
                partner[j] = Waiting;
            else
                return Misfit;
        }
    }
    for (; t < n; t++)
        if (partner[order[t]] == Waiting)
            return Misfit;
    return Sound;
}

// Pairs the nodes built and links each to its partner.
static Outcome LinkPartners(const NodeBuild *b)
{
    Grown<uint32_t> partner = {}, order = {}, cursor = {};
    Outcome got = NoMemory;
    if (SetSize(&partner, b->count) && SetSize(&order, b->count) &&
        SetSize(&cursor, b->pointKey.size))
        got = PairNodes(b, partner.at, order.at, cursor.at);
    if (got == Sound) {
        uint32_t i = 0;
        for (Node *n = b->first; n != nullptr; n = n->Next)
            n->Partner = NodeNumbered(b, partner.at[i++]);
    }
    Drop(&partner);
    Drop(&order);
    Drop(&cursor);
    return got;
}

static Outcome ReadNodes(RecordFile *f, NodeBuild *b)
{
    Outcome got = Sound;
    while (got == Sound && f->left > 0) {
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            return Unreadable;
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
