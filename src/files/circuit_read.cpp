// circuit_read.cpp: a circuit read back from its element file and node file into the
// lists, each file checked before it takes the place of the circuit in memory.
#include "files/circuit_read.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "circuit/record_pool.h"
#include "files/circuit_file.h"
#include "files/circuit_records.h"
#include "platform/dos.h"
#include "platform/together.h"

// From this size of element file on, the two files are read, checked and built at once.
enum { LargeElementFile = 1 << 20 };

static const char NotFoundText[] = "File not found";
static const char NoPathText[] = "No such path";
static const char IoErrorText[] = "I/O error occured";
static const char BadFormatText[] = "Invalid File Format";

// ---- reading: whole files into memory -------------------------------------------------
// A file's bytes, left unset until they are read: a file may hold millions of records.
struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// Missing: the file or its directory does not exist. Misfit: not whole records, or,
// when `first` is given, a first record it refuses; the rest of such a file is not
// read, so that opening a large file of another kind by mistake costs nothing.
// Failed: any other failure, a file too large to hold among them.
enum FileRead { FileOk, FileMissing, FileFailed, FileMisfit };

// A file read whole, in two steps: the start learns its size and checks what can be
// checked before the bytes are read; the finish reads them.
struct WholeFile {
    DosFile *file = nullptr;
    FileBytes bytes;
    size_t done = 0; // bytes read so far
    FileRead read = FileOk;
    DosFileError error = DosOk;
};

static void StartWholeFile(const char *path, int recordSize, bool (*first)(const uint8_t *),
                           WholeFile *f)
{
    f->file = DosOpenRead(path, &f->error);
    if (f->file == nullptr) {
        bool missing = f->error == DosFileNotFound || f->error == DosPathNotFound;
        f->read = missing ? FileMissing : FileFailed;
        return;
    }
    int64_t size = DosFileSize(f->file);
    uint8_t head[ElementRecordSize];
    f->read = size < 0 ? FileFailed : FileOk;
    // A file with a first record to check must have one.
    if (f->read == FileOk && (size % recordSize != 0 || (first && size == 0)))
        f->read = FileMisfit;
    if (f->read == FileOk && first) {
        if (!DosReadRecord(f->file, head, recordSize))
            f->read = FileFailed;
        else if (!first(head))
            f->read = FileMisfit;
    }
    if (f->read == FileOk) {
        f->bytes.data.reset(new (std::nothrow) uint8_t[size_t(size)]);
        if (f->bytes.data == nullptr)
            f->read = FileFailed;
        else
            f->bytes.size = size_t(size);
    }
    if (f->read == FileOk && first) {
        memcpy(f->bytes.data.get(), head, size_t(recordSize));
        f->done = size_t(recordSize);
    }
}

static void FinishWholeFile(WholeFile *f, int recordSize)
{
    size_t block = size_t(recordSize) * RecordsPerBlock;
    for (; f->read == FileOk && f->done < f->bytes.size; f->done += block) {
        size_t n = f->bytes.size - f->done < block ? f->bytes.size - f->done : block;
        if (!DosReadRecord(f->file, f->bytes.data.get() + f->done, int(n)))
            f->read = FileFailed;
    }
    if (f->file != nullptr)
        DosClose(f->file);
    f->file = nullptr;
}

// ---- reading: checks ----------------------------------------------------------------
static bool HeaderAccepted(const uint8_t *record)
{
    // Bytes from offset 10 on are not looked at.
    return memcmp(record, CircuitHeader, 10) == 0;
}

static uint32_t NodeKey(uint16_t x, uint16_t y)
{
    return uint32_t(x) << 16 | y;
}
static uint32_t NodeKeyAt(const uint8_t *r)
{
    return NodeKey(Get16(r), Get16(r + 2));
}
static uint32_t PartnerKeyAt(const uint8_t *r)
{
    return NodeKey(Get16(r + 4), Get16(r + 6));
}

// Records in (x, y) order; each unpaired node paired with the first unpaired node in list
// order at its record's partner coordinates. False when the order is broken, when a
// node finds no partner, or when its partner's record names other coordinates, so that
// every accepted node file pairs both ways.
// The records are in (x, y) order, so the nodes of a point stand together, and those
// of them already paired come first: a node is paired either by a search, which takes
// the first unpaired one, or at its own turn, when all before it have had theirs. An
// index by x and one search then find the first unpaired node of a point.
static bool NodesSound(const FileBytes &bytes, std::vector<uint32_t> *partner)
{
    if (bytes.size / NodeRecordSize >= UINT32_MAX) // nodes are counted in 32 bits
        return false;
    uint32_t count = uint32_t(bytes.size / NodeRecordSize);
    const uint32_t none = UINT32_MAX;
    auto keyOf = [&](uint32_t i) { return NodeKeyAt(&bytes.data[size_t(i) * NodeRecordSize]); };

    std::vector<uint32_t> columnStart(65537, 0); // first node of each x, then the end
    bool ordered = true;
    for (uint32_t i = 0, last = 0; i < count; i++) {
        uint32_t k = keyOf(i);
        ordered &= k >= last;
        last = k;
        columnStart[(k >> 16) + 1] = i + 1;
    }
    if (!ordered)
        return false;
    for (size_t x = 1; x < columnStart.size(); x++)
        if (columnStart[x] < columnStart[x - 1])
            columnStart[x] = columnStart[x - 1];

    // The first node of a point is the one with no node of the point before it that is
    // still unpaired; nodes of lower points are before it too.
    partner->assign(count, none);
    uint32_t key = 0;
    auto before = [&](uint32_t m) {
        uint32_t k = keyOf(m);
        return (k < key) | ((k == key) & ((*partner)[m] != none));
    };
    uint32_t found = 0;
    for (uint32_t i = 0; i < count; i++) {
        if ((*partner)[i] != none)
            continue;
        const uint8_t *r = &bytes.data[size_t(i) * NodeRecordSize];
        key = PartnerKeyAt(r);
        uint32_t start = columnStart[key >> 16], end = columnStart[(key >> 16) + 1];
        // Wires of neighbouring nodes mostly reach neighbouring nodes: the one after the
        // node found last is tried first.
        uint32_t j = found + 1;
        if (j <= start || j >= end || !before(j - 1) || before(j)) {
            // Without branches on the records: which way each step goes is a coin toss.
            j = start;
            for (uint32_t left = end - start; left > 0;) {
                uint32_t half = left / 2;
                bool b = before(j + half);
                j = b ? j + half + 1 : j;
                left = b ? left - half - 1 : half;
            }
        }
        found = j;
        if (j == end || keyOf(j) != key)
            return false;
        if (PartnerKeyAt(&bytes.data[size_t(j) * NodeRecordSize]) != NodeKeyAt(r))
            return false;
        (*partner)[i] = j;
        (*partner)[j] = i;
    }
    return true;
}

// ---- reading: building the lists ----------------------------------------------------
// The room of a list being built: runs of records one after another, each with the
// list position of its first record; a last entry without records marks the end.
template <typename Record> struct RecordRun {
    Record *first;
    size_t start;
};

template <typename Record>
static std::vector<RecordRun<Record>> TakeRoom(size_t count, size_t (*take)(Record **, size_t))
{
    std::vector<RecordRun<Record>> runs;
    for (size_t at = 0; at < count;) {
        Record *first;
        size_t n = take(&first, count - at);
        runs.push_back({first, at});
        at += n;
    }
    runs.push_back({nullptr, count});
    return runs;
}

// The record at list position i, looked for first in run `near`.
template <typename Record>
static Record *RecordAt(const std::vector<RecordRun<Record>> &runs, size_t i, size_t near)
{
    if (runs[near].start > i || runs[near + 1].start <= i) {
        near = 0;
        for (size_t left = runs.size() - 1; left > 0;) { // the last run starting at or before i
            size_t half = left / 2;
            bool after = runs[near + half + 1].start <= i;
            near = after ? near + half + 1 : near;
            left = after ? left - half - 1 : half;
        }
    }
    return runs[near].first + (i - runs[near].start);
}

// The key of a cell: it grows with the list order.
static int64_t CellKey(uint16_t x, uint16_t y)
{
    return int64_t(x) << 16 | y;
}

// A list built beside the circuit in memory, in parts that may run at once, and what
// it gives the circuit once it takes that one's place. Each part takes the next run not
// yet taken until none is left, so that a part whose thread starts late does less.
enum { MostParts = 8 };

struct ElementBuild {
    const FileBytes *bytes;
    std::vector<RecordRun<Element>> runs;
    std::atomic<size_t> nextRun;
    bool bad[MostParts];
    int lowest[MostParts];
};

struct BuiltElements {
    Element *first = nullptr, *last = nullptr;
    uint16_t neutralRow = 7;
};

// Builds the records of one part while it checks them: each names a cell of its own,
// in list order, with a name and a kind that exist. One verdict for the part, without
// a branch per record; a negative column or row has its top bit set.
static void BuildElementPart(void *build, int part)
{
    ElementBuild *b = static_cast<ElementBuild *>(build);
    bool bad = false;
    int lowest = 7;
    for (size_t k; (k = b->nextRun++) + 1 < b->runs.size();) {
        const uint8_t *r = b->bytes->data.get() + ElementRecordSize * (1 + b->runs[k].start);
        int64_t lastKey = k == 0 ? -1 : CellKey(Get16(r - 9), Get16(r - 7)); // the one before
        Element *run = b->runs[k].first;
        size_t n = b->runs[k + 1].start - b->runs[k].start;
        for (size_t i = 0; i < n; i++, r += ElementRecordSize) {
            uint16_t x = Get16(r + 4), y = Get16(r + 6);
            int64_t key = CellKey(x, y);
            bad |= (r[0] > 3) | (r[10] > LampOnBox) | ((x | y) >= 0x8000) | (key <= lastKey);
            lastKey = key;

            Element &e = run[i] = Element{};
            e.Next = i + 1 < n ? run + i + 1 : b->runs[k + 1].first;
            e.Name.len = r[0];
            for (int c = 0; c < 3; c++)
                e.Name.ch[c] = char(r[1 + c] & -int(c < r[0]));
            e.Posx = int16_t(x);
            e.Posy = int16_t(y);
            e.Downcon = Get16(r + 8);
            e.Kind = e.OrigKind = r[10];
            e.Idle = 1;
            e.nn = 1;
            if (IsTimerKind(r[10])) {
                e.Delay = int16_t(Get16(r + 11));
                e.TgtHour = TimerIdle;
            }
            lowest = e.Posy > lowest ? e.Posy : lowest;
        }
    }
    b->bad[part] = bad;
    b->lowest[part] = lowest;
}

// At least one element, and every part sound (the header and whole records are checked
// as the file is read). False when the file is refused; what was built then stays set
// aside, to be given back.
static bool BuildElements(const FileBytes &bytes, int parts, BuiltElements *built)
{
    if (bytes.size < 2 * ElementRecordSize)
        return false;
    size_t count = bytes.size / ElementRecordSize - 1;
    ElementBuild b = {&bytes, TakeRoom<Element>(count, TakeElementSpace), 0, {}, {}};
    parts = int(b.runs.size() - 1) < parts ? int(b.runs.size() - 1) : parts;
    RunParts(parts, BuildElementPart, &b);
    bool bad = false;
    int lowest = 7;
    for (int p = 0; p < parts; p++) {
        bad |= b.bad[p];
        lowest = b.lowest[p] > lowest ? b.lowest[p] : lowest;
    }
    const RecordRun<Element> &lastRun = b.runs[b.runs.size() - 2]; // the one before the end
    *built = {b.runs[0].first, lastRun.first + (count - 1 - lastRun.start), uint16_t(lowest)};
    return !bad;
}

struct NodeBuild {
    const FileBytes *bytes;
    const std::vector<uint32_t> *partner;
    std::vector<RecordRun<Node>> runs;
    std::atomic<size_t> nextRun;
};

// Both ends of every wire are known from `partner`.
static void BuildNodePart(void *build, int)
{
    NodeBuild *b = static_cast<NodeBuild *>(build);
    const uint32_t *partner = b->partner->data();
    for (size_t k; (k = b->nextRun++) + 1 < b->runs.size();) {
        const uint8_t *r = b->bytes->data.get() + NodeRecordSize * b->runs[k].start;
        Node *run = b->runs[k].first;
        size_t n = b->runs[k + 1].start - b->runs[k].start;
        for (size_t i = 0; i < n; i++, r += NodeRecordSize) {
            Node &node = run[i] = Node{};
            node.Next = i + 1 < n ? run + i + 1 : b->runs[k + 1].first;
            node.Partner = RecordAt(b->runs, partner[b->runs[k].start + i], k);
            node.x = Get16(r);
            node.y = Get16(r + 2);
            node.downcon = Get16(r + 8);
            node.Idle = 1;
            node.nn = 1;
        }
    }
}

static Node *BuildNodes(const FileBytes &bytes, const std::vector<uint32_t> &partner, int parts)
{
    if (partner.empty())
        return nullptr;
    NodeBuild b = {&bytes, &partner, TakeRoom<Node>(partner.size(), TakeNodeSpace), 0};
    RunParts(int(b.runs.size() - 1) < parts ? int(b.runs.size() - 1) : parts, BuildNodePart, &b);
    return b.runs[0].first;
}

static ReadResult Refused(const char **message)
{
    *message = BadFormatText;
    return BadFormat;
}

// Both files of a circuit while they are read, checked and built into lists beside the
// circuit in memory. The element side and the node side share nothing but the names,
// so that they may run at once; each builds its list only when its file is sound, in
// `parts` parts at once.
struct CircuitRead {
    CircuitFiles files;
    int parts = 1;
    WholeFile elements, nodes;
    bool elementsSound = false, nodesSound = false;
    BuiltElements builtElements;
    Node *builtNodes = nullptr;
};

static void ElementSide(CircuitRead *r)
{
    FinishWholeFile(&r->elements, ElementRecordSize);
    r->elementsSound =
        r->elements.read == FileOk && BuildElements(r->elements.bytes, r->parts, &r->builtElements);
}

// A missing node file is a circuit without wires; one that cannot be read leaves the
// circuit without wires too, which the caller reports.
static void NodeSide(CircuitRead *r)
{
    StartWholeFile(r->files.node, NodeRecordSize, nullptr, &r->nodes);
    FinishWholeFile(&r->nodes, NodeRecordSize);
    std::vector<uint32_t> partner;
    r->nodesSound = r->nodes.read == FileMissing || r->nodes.read == FileFailed ||
                    (r->nodes.read == FileOk && NodesSound(r->nodes.bytes, &partner));
    if (r->nodes.read == FileOk && r->nodesSound)
        r->builtNodes = BuildNodes(r->nodes.bytes, partner, r->parts);
}

// The node side takes longer: it runs on the thread at hand, which starts at once.
static void ReadSide(void *read, int side)
{
    CircuitRead *r = static_cast<CircuitRead *>(read);
    if (side == 0)
        NodeSide(r);
    else
        ElementSide(r);
}

ReadResult ReadCircuit(const char *typed, void (*clear)(), const char **message)
{
    CircuitRead r;
    r.files = CircuitFileNames(typed, false);
    SettleInterruptedSave(r.files);
    StartWholeFile(r.files.element, ElementRecordSize, HeaderAccepted, &r.elements);
    SetRecordsAside();
    if (r.elements.bytes.size >= LargeElementFile) {
        // Building is bound by memory more than by reckoning: every processor helps.
        int parts = ProcessorCount() / 2;
        r.parts = parts < 1 ? 1 : parts > MostParts ? MostParts : parts;
        RunParts(2, ReadSide, &r);
    } else {
        ElementSide(&r);
        if (r.elementsSound)
            NodeSide(&r);
    }
    if (!r.elementsSound || !r.nodesSound) {
        GiveRecordsAside(r.builtElements.first, r.builtNodes);
        if (r.elements.read == FileOk || r.elements.read == FileMisfit)
            return Refused(message);
        if (r.elements.error == DosFileNotFound)
            *message = NotFoundText;
        else if (r.elements.error == DosPathNotFound)
            *message = NoPathText;
        else
            *message = IoErrorText;
        return NotOpened;
    }

    clear();
    ClearCircuit(); // the clear step may leave nodes when it found no elements
    KeepRecordsAside();
    data_list = FirstElement = r.builtElements.first;
    LastElement = r.builtElements.last;
    NeutralRow = r.builtElements.neutralRow;
    Node_list = r.builtNodes;
    ViewColumnPage = ViewRowPage = 0;
    if (r.nodes.read == FileFailed) {
        *message = IoErrorText;
        return NodesFailed;
    }
    *message = nullptr;
    return Loaded;
}
