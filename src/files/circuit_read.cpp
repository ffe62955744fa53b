// circuit_read.cpp: a circuit read back from its element file and node file. Both files
// are read a block of records at a time, each record checked as it is built into lists
// beside the circuit in memory, which gives way only once both files are sound.
#include "files/circuit_read.h"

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

static bool HeaderAccepted(const uint8_t *record)
{
    // Bytes from offset 10 on are not looked at.
    return memcmp(record, CircuitHeader, 10) == 0;
}

// The elements of `count` records, each linked after the one before; `left` records
// follow them in the file. Misfit at the first record that does not stand in a cell of
// its own after the one before, with a name and a kind that exist. The build is kept
// in a local while a block is built: every store into a record could otherwise change
// it, as far as the compiler knows, and it would be fetched again for every record.
static Outcome BuildElements(ElementBuild *build, const uint8_t *r, int count, uint64_t left)
{
    ElementBuild b = *build;
    Outcome got = Sound;
    for (int i = 0; i < count; i++, r += ElementRecordSize) {
        uint16_t x = Get16(r + 4), y = Get16(r + 6);
        int64_t cell = int64_t(x) << 16 | y;
        // A negative column or row has its top bit set.
        if (r[0] > 3 || r[10] > LampOnBox || x >= 0x8000 || y >= 0x8000 || cell <= b.last_cell) {
            got = Misfit;
            break;
        }
        b.last_cell = cell;
        if (b.room_left == 0) {
            b.room_left = TakeElementSpace(&b.room, left + uint64_t(count - i));
            if (b.room_left == 0) {
                got = NoMemory;
                break;
            }
        }
        Element *e = b.room++;
        b.room_left--;
        *e = Element{};
        e->Name.len = r[0];
        for (int c = 0; c < 3; c++) // places past the length hold 0, without a branch
            e->Name.ch[c] = char(r[1 + c] & -int(c < r[0]));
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
        if (y > b.neutral_row)
            b.neutral_row = y;
        if (b.last != nullptr)
            b.last->Next = e;
        else
            b.first = e;
        b.last = e;
    }
    *build = b;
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
// The node records are gathered and checked first, paired by their numbers (list
// order), and only then built, each record written once and whole.
enum : uint32_t { Unpaired = UINT32_MAX, Waiting = UINT32_MAX - 1 };

struct NodeRead {
    uint32_t count;
    uint32_t forward;            // nodes whose partner point comes after their own
    Grown<uint32_t> key;         // the point of each node
    Grown<uint32_t> partner_key; // of each node, from its record
    Grown<uint16_t> downcon;
};

static uint32_t PointKey(uint16_t x, uint16_t y)
{
    return uint32_t(x) << 16 | y;
}

static void DropNodeRead(NodeRead *d)
{
    Drop(&d->key);
    Drop(&d->partner_key);
    Drop(&d->downcon);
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

// The nodes of `count` records; Misfit at the first that stands before the node before,
// or that no drawing can make.
static Outcome GatherNodes(NodeRead *d, const uint8_t *r, int count)
{
    size_t nodes = size_t(d->count) + size_t(count);
    // Node numbers stay apart from the marks of the pairing.
    if (nodes >= Waiting || !Reserve(&d->key, nodes) || !Reserve(&d->partner_key, nodes) ||
        !Reserve(&d->downcon, nodes))
        return NoMemory;
    uint32_t n = d->count, *key = d->key.at, *partner_key = d->partner_key.at;
    uint16_t *downcon = d->downcon.at;
    uint32_t *digits = reading.digits[1];
    uint32_t last = n == 0 ? 0 : key[n - 1];
    for (int i = 0; i < count; i++, r += NodeRecordSize, n++) {
        uint32_t k = PointKey(Get16(r), Get16(r + 2));
        uint32_t pk = PointKey(Get16(r + 4), Get16(r + 6));
        if (k < last || !DrawableNode(k, pk)) {
            d->count = n;
            return Misfit;
        }
        last = k;
        key[n] = k;
        partner_key[n] = pk;
        downcon[n] = Get16(r + 8);
        d->forward += partner_key[n] > k;
        digits[partner_key[n] >> 16] += partner_key[n] > k;
    }
    d->count = n;
    return Sound;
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

// Every node whose partner point comes after its own, as an entry of its partner key
// and its number, in order: one counting pass by the high half of the keys (counted as
// the nodes were gathered), which keeps list order, then each run of one high half by
// the low half. Only such a node can wait for its partner point: every other one has
// its partner at its own point or finds it paired before.
static bool SortByPartnerKey(const NodeRead *d, uint64_t *by, Grown<uint64_t> *spare)
{
    uint32_t *start = reading.digits[0], *next = reading.digits[1];
    uint32_t longest = 0;
    for (uint32_t h = 0, at = 0; h < 65536; h++) {
        uint32_t count = next[h];
        start[h] = next[h] = at;
        at += count;
        longest = count > longest ? count : longest;
    }
    if (longest > ShortRun && !Reserve(spare, longest))
        return false;
    const uint32_t *key = d->key.at, *partner_key = d->partner_key.at;
    for (uint32_t i = 0; i < d->count; i++)
        if (partner_key[i] > key[i])
            by[next[partner_key[i] >> 16]++] = Entry(partner_key[i], i);
    for (uint32_t h = 0; h < 65536; h++)
        SortRun(by + start[h], next[h] - start[h], 2, spare->at);
    return true;
}

// Pairs the nodes as a walk of the list does: each node not yet paired when its turn
// comes takes the first unpaired node at its record's partner point whose own record
// names its point, or else the first unpaired node there at all. Misfit when a node
// finds none. partner[i] is then the number of node i's partner.
//
// The walk is done point by point. A node whose partner point comes later waits; its
// point's nodes have had their turns before any node of the later point has, so the
// nodes waiting for a point are served when the walk reaches it, in list order, which
// is the order of their points. Sorted by partner key, they stand together in `by`.
// The point's own nodes, in order of the points they name (in `named`), then meet them
// front to front; nodes are taken from those naming one point front first, so that a
// cursor which only moves on finds the first one still unpaired. A node whose partner
// point came before finds every node there paired.
static Outcome PairNodes(const NodeRead *d, const uint64_t *by, uint32_t *partner,
                         Grown<uint64_t> *named, Grown<uint64_t> *spare)
{
    const uint32_t n = d->count, waiting = d->forward;
    const uint32_t *key = d->key.at, *partner_key = d->partner_key.at;
    for (uint32_t i = 0; i < n; i++)
        partner[i] = Unpaired;

    uint32_t t = 0; // in by
    for (uint32_t start = 0, end; start < n; start = end) {
        const uint32_t here = key[start];
        for (end = start + 1; end < n && key[end] == here;)
            end++;
        // A partner key between points names no node: whoever waits for it finds none.
        for (; t < waiting && KeyOf(by[t]) < here; t++)
            if (partner[NumberOf(by[t])] == Waiting)
                return Misfit;
        const uint32_t length = end - start;
        uint32_t s = 0, free = start; // in named; no unpaired node of the point before free
        bool sorted = false;
        for (; t < waiting && KeyOf(by[t]) == here; t++) {
            uint32_t i = NumberOf(by[t]);
            if (partner[i] != Waiting)
                continue;
            if (!sorted && length > 1) {
                if (!Reserve(named, length) || (length > ShortRun && !Reserve(spare, length)))
                    return NoMemory;
                for (uint32_t k = 0; k < length; k++)
                    named->at[k] = Entry(partner_key[start + k], start + k);
                SortRun(named->at, length, 4, spare->at);
                sorted = true;
            }
            uint32_t j;
            const uint32_t from = key[i];
            if (length == 1) {
                j = partner[start] == Unpaired ? start : Unpaired;
            } else {
                while (s < length && (KeyOf(named->at[s]) < from ||
                                      (KeyOf(named->at[s]) == from &&
                                       partner[NumberOf(named->at[s])] != Unpaired)))
                    s++;
                if (s < length && KeyOf(named->at[s]) == from) {
                    j = NumberOf(named->at[s]);
                } else {
                    while (free < end && partner[free] != Unpaired)
                        free++;
                    j = free < end ? free : Unpaired;
                }
            }
            if (j == Unpaired)
                return Misfit;
            partner[i] = j;
            partner[j] = i;
        }
        // The turns of the point's own nodes that nobody took. One that names its own
        // point is the first unpaired node there itself.
        for (uint32_t j = start; j < end; j++) {
            if (partner[j] != Unpaired)
                continue;
            if (partner_key[j] == here)
                partner[j] = j;
            else if (partner_key[j] > here)
                partner[j] = Waiting;
            else
                return Misfit;
        }
    }
    for (; t < waiting; t++)
        if (partner[NumberOf(by[t])] == Waiting)
            return Misfit;
    return Sound;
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

static bool TakeNodeRoom(uint32_t count, NodeRoom *room)
{
    if (!Reserve(&room->block_run, count / RecordsPerBlock + 1))
        return false;
    for (uint32_t at = 0; at < count;) {
        Node *first;
        size_t taken = TakeNodeSpace(&first, count - at);
        if (taken == 0 || !Reserve(&room->first, room->runs + 1) ||
            !Reserve(&room->start, room->runs + 1))
            return false;
        room->first.at[room->runs] = first;
        room->start.at[room->runs++] = at;
        for (uint32_t b = (at + RecordsPerBlock - 1) / RecordsPerBlock;
             b * RecordsPerBlock < at + taken; b++)
            room->block_run.at[b] = room->runs - 1;
        at += uint32_t(taken);
    }
    return true;
}

static inline Node *NodeNumbered(const NodeRoom *room, uint32_t i)
{
    uint32_t run = room->block_run.at[i / RecordsPerBlock];
    while (run + 1 < room->runs && room->start.at[run + 1] <= i)
        run++;
    return room->first.at[run] + (i - room->start.at[run]);
}

// The records, in the room taken for them, linked in list order and to their partners.
static Node *MakeNodes(const NodeRead *d, const uint32_t *partner, const NodeRoom *room)
{
    const uint32_t *key = d->key.at;
    for (uint32_t r = 0; r < room->runs; r++) {
        uint32_t end = r + 1 < room->runs ? room->start.at[r + 1] : d->count;
        Node *n = room->first.at[r];
        for (uint32_t i = room->start.at[r]; i < end; i++, n++) {
            *n = Node{};
            n->Partner = NodeNumbered(room, partner[i]);
            n->Next = i + 1 == end ? (r + 1 < room->runs ? room->first.at[r + 1] : nullptr) : n + 1;
            n->x = uint16_t(key[i] >> 16);
            n->y = uint16_t(key[i]);
            n->downcon = d->downcon.at[i];
            n->Idle = 1;
            n->nn = 1;
        }
    }
    return room->runs == 0 ? nullptr : room->first.at[0];
}

// Pairs the nodes gathered and builds their records.
static Outcome BuildNodes(const NodeRead *d, Node **first)
{
    Grown<uint64_t> by = {}, spare = {}, named = {};
    Grown<uint32_t> partner = {};
    NodeRoom room = {};
    Outcome got = NoMemory;
    if (Reserve(&by, d->forward) && Reserve(&partner, d->count) &&
        SortByPartnerKey(d, by.at, &spare))
        got = PairNodes(d, by.at, partner.at, &named, &spare);
    Drop(&by);
    Drop(&spare);
    Drop(&named);
    if (got == Sound && !TakeNodeRoom(d->count, &room))
        got = NoMemory;
    if (got == Sound)
        *first = MakeNodes(d, partner.at, &room);
    Drop(&partner);
    DropNodeRoom(&room);
    return got;
}

static Outcome ReadNodes(RecordFile *f, Node **first)
{
    memset(reading.digits[1], 0, sizeof reading.digits[1]);
    // Room for the first block, then, once it has passed, for the file's nodes at once:
    // the file's size says how many there are, and arrays grown by doubling would hold
    // up to twice as much.
    NodeRead d = {};
    const uint64_t records = f->left;
    size_t block = size_t(records < RecordsPerBlock ? records : uint64_t(RecordsPerBlock));
    Outcome got =
        Reserve(&d.key, block) && Reserve(&d.partner_key, block) && Reserve(&d.downcon, block)
            ? Sound
            : NoMemory;
    for (bool more = false; got == Sound && f->left > 0; more = true) {
        if (more && d.key.room < records) {
            // The records, what pairing them holds beside them, and the arrays above.
            const uint64_t pairing = sizeof(uint32_t) * 2 + sizeof(uint64_t);
            const uint64_t gathered = sizeof(uint32_t) * 2 + sizeof(uint16_t);
            if (!Fits(records * (sizeof(Node) + pairing + gathered)) ||
                !Reserve(&d.key, size_t(records)) || !Reserve(&d.partner_key, size_t(records)) ||
                !Reserve(&d.downcon, size_t(records))) {
                got = NoMemory;
                break;
            }
        }
        int count;
        const uint8_t *r = ReadBlock(f, &count);
        if (r == nullptr)
            got = Unreadable;
        else
            got = GatherNodes(&d, r, count);
    }
    if (got == Sound)
        got = BuildNodes(&d, first);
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
