// The circuit files: names, exact bytes, reading back into the lists, and every way
// a file can fail to load or a save can fail.
#include "case_table.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/circuit_records.h"
#include "platform/file_calls.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace
{

// A circuit written out by hand from the record layouts. Column 0: contact K1 wired
// to the on-delay contact T1 under it, coil K1 on the neutral row; an on-delay timer
// with 300 s, an interval timer with 258 s and an unnamed lamp. Nodes: (1,2)-(2,2)
// with a vertical wire from (1,2) down to row 5, and (2,2)-(3,4).
const Bytes ElementFixture = {
    3, '@', '#', '$', 0, 0, 0, 0, 0, 0, 0,  0,    0,    // header
    2, 'K', '1', 0,   0, 0, 0, 0, 1, 0, 0,  0,    0,    // K1 (0,0) Downcon 1, kind 0
    2, 'T', '1', 0,   0, 0, 1, 0, 0, 0, 9,  0,    0,    // T1 (0,1) kind 9
    2, 'K', '1', 0,   0, 0, 7, 0, 0, 0, 16, 0,    0,    // K1 (0,7) coil
    2, 'T', '1', 0,   1, 0, 7, 0, 0, 0, 23, 0x2C, 0x01, // T1 (1,7) on-delay, 300
    1, 'P', 0,   0,   2, 0, 7, 0, 0, 0, 25, 0x02, 0x01, // P (2,7) interval, 258
    0, 0,   0,   0,   3, 0, 7, 0, 0, 0, 27, 0,    0,    // (3,7) lamp
};
const Bytes NodeFixture = {
    1, 0, 2, 0, 2, 0, 2, 0, 5, 0, // (1,2) partner (2,2), downcon 5
    2, 0, 2, 0, 1, 0, 2, 0, 2, 0, // (2,2) partner (1,2)
    2, 0, 2, 0, 3, 0, 4, 0, 2, 0, // (2,2) partner (3,4)
    3, 0, 4, 0, 2, 0, 2, 0, 4, 0, // (3,4) partner (2,2)
};

void Set16(Bytes &b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

int ClearCalls;
void CountingClear()
{
    ClearCalls++;
    ClearCircuit();
}

class CircuitFile : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        ViewColumnPage = ViewRowPage = 0;
        ClearCalls = 0;
    }
    // The fixture circuit built as the editor builds it.
    void BuildFixtureCircuit()
    {
        StoreElement("K1", 0, 0, 0, ContactNO);
        StoreElement("T1", 0, 1, 0, OnDelayContactNC);
        StoreElement("K1", 0, 7, 0, Coil);
        StoreElement("T1", 1, 7, 300, OnDelayTimer);
        StoreElement("P", 2, 7, 258, IntervalTimer);
        StoreElement("", 3, 7, 77, Lamp);
        AddConnection(1, 2, 2, 2);
        AddConnection(3, 4, 2, 2);
        Node_list->downcon = 5;
    }
    ReadResult Read(const char *typed, const char **message)
    {
        *message = "unset";
        return ReadCircuit(typed, CountingClear, message);
    }
};

TEST(CircuitFileNames, FromTheTypedName)
{
    struct Case {
        const char *typed;
        bool writing;
        const char *element, *node;
    };
    // clang-format off
    const Case cases[] = {
        {"test",               true,  "test.cir",             "test.ndt"},
        {"test",               false, "test.cir",             "test.ndt"},
        {"test.cir",           true,  "test.cir",             "test.ndt"},
        {"test.cir",           false, "test.cir",             "test.ndt"},
        {"circuit.ndt",        true,  "circuit.cir",          "circuit.ndt"},
        {"circuit.ndt",        false, "circuit.ndt",          "circuit.ndt"},
        {"circuit.NDT",        true,  "circuit.NDT",          "circuit.ndt"},
        // four characters are kept
        {"circuit.ndtx",       true,  "circuit.cir",          "circuit.ndt"},
        {"circuit.cirx",       true,  "circuit.cirx",         "circuit.ndt"},
        {"test.",              true,  "test.",                "test.ndt"},
        {"longfilename",       true,  "longfile.cir",         "longfile.ndt"},
        {"longfilename.cir",   true,  "longfilename.cir",     "longfile.ndt"},
        {"longfilename.cir",   false, "longfilename.cir",     "longfile.ndt"},
        {"work\\v1.2\\test",   true,  "work\\v1.2\\test.cir", "work\\v1.2\\test.ndt"},
        {"C:\\work\\test.abc", false, "C:\\work\\test.abc",   "C:\\work\\test.ndt"},
        {"C:test",             true,  "C:test.cir",           "C:test.ndt"},
        // names the dialog cannot type keep their whole stem when read
        {"startlong_name.cir", false, "startlong_name.cir",   "startlong_name.ndt"},
        {"carl (1)",           false, "carl (1).cir",         "carl (1).ndt"},
        {"C:\\home\\students\\2026\\anna.v2.cir", false,
         "C:\\home\\students\\2026\\anna.v2.cir", "C:\\home\\students\\2026\\anna.v2.ndt"},
        {"C:\\home\\ana\\circuits\\starter2", false, "C:\\home\\ana\\circuits\\starter2.cir",
         "C:\\home\\ana\\circuits\\starter2.ndt"},
        // thirty-one characters the dialog types; the 32nd makes the stem whole
        {"C:\\home\\ana123\\longfilename.cir", false, "C:\\home\\ana123\\longfilename.cir",
         "C:\\home\\ana123\\longfile.ndt"},
        {"C:\\home\\ana1234\\longfilename.cir", false, "C:\\home\\ana1234\\longfilename.cir",
         "C:\\home\\ana1234\\longfilename.ndt"},
    };
    // clang-format on
    for (const Case &c : cases) {
        CircuitFiles f = CircuitFileNames(c.typed, c.writing);
        EXPECT_EQ(f.element, c.element) << c.typed << (c.writing ? " writing" : " reading");
        EXPECT_EQ(f.node, c.node) << c.typed << (c.writing ? " writing" : " reading");
    }
}

// A dropped file opens only as a circuit's element file; the page keeps node files too.
TEST(CircuitFileNames, ElementAndNodeFilesByTheirEnding)
{
    struct Case {
        const char *name;
        bool element, node;
    };
    const Case cases[] = {
        {"dol.cir", true, false},      {"C:\\home\\ana\\Dol.CIR", true, false},
        {".cIr", true, false},         {"dol.ndt", false, true},
        {"DOL.NdT", false, true},      {"dol.ndtx", false, false},
        {"dol.cirx", false, false},    {"dolcir", false, false},
        {"cir", false, false},         {"", false, false},
        {"dol.cir.png", false, false}, {"dol.cir.ndt", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsElementFileName(c.name), c.element) << c.name;
        EXPECT_EQ(IsNodeFileName(c.name), c.node) << c.name;
    }
}

// An uploaded element file without the node file Open would read beside it: the name
// of the one that is missing, found as Open finds it (any case, the whole stem of a
// name the dialog cannot type).
TEST_F(CircuitFile, MissingNodeFileIsNamedAsOpenWouldLookForIt)
{
    struct Case {
        const char *upload;
        std::vector<const char *> there; // beside it in the directory
        const char *missing;
    };
    // clang-format off
    const Case cases[] = {
        {"dol.cir",            {},                   "dol.ndt"},
        {"dol.cir",            {"dol.ndt"},          ""},
        {"DOL.CIR",            {"dol.ndt"},          ""},
        {"dol.cir",            {"dol.ndt.bak"},      "dol.ndt"},
        {"anna_kowalski.cir",  {"anna_kowalski.ndt"}, ""},
        {"anna_kowalski.cir",  {"anna.ndt"},         "anna_kowalski.ndt"},
        {"sub/x.cir",          {},                   "x.ndt"},
        {"sub/x.cir",          {"sub/X.NDT"},        ""},
        {"dol.ndt",            {},                   ""},
        {"notes.txt",          {},                   ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        fs::remove_all("sub");
        for (const fs::directory_entry &e : fs::directory_iterator("."))
            fs::remove(e.path());
        fs::create_directory("sub");
        WriteBytes(c.upload, ElementFixture);
        for (const char *name : c.there)
            WriteBytes(name, NodeFixture);
        EXPECT_EQ(MissingNodeFile(c.upload), c.missing) << c.upload;
    }
}

TEST_F(CircuitFile, WritesTheRecordsByteForByte)
{
    BuildFixtureCircuit();
    ASSERT_TRUE(WriteCircuit("test"));
    EXPECT_EQ(ReadBytes("test.cir"), ElementFixture);
    EXPECT_EQ(ReadBytes("test.ndt"), NodeFixture);
    EXPECT_EQ(std::distance(fs::directory_iterator(where.dir), fs::directory_iterator()), 2)
        << "no file of the Save's own is left";
}

TEST_F(CircuitFile, ReadsTheRecordsAndWritesThemBackIdentically)
{
    WriteBytes("in.cir", ElementFixture);
    WriteBytes("in.ndt", NodeFixture);
    StoreElement("OLD", 4, 4, 0, ContactNO);
    ViewColumnPage = 2;
    ViewRowPage = 1;
    CircuitSaved = 0;
    const char *message;
    ASSERT_EQ(Read("in", &message), Loaded);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(ClearCalls, 1);
    EXPECT_EQ(ViewColumnPage, 0);
    EXPECT_EQ(ViewRowPage, 0);
    EXPECT_EQ(NeutralRow, 7);
    EXPECT_EQ(CircuitSaved, 0) << "the caller sets it";

    ASSERT_EQ(CountElements(), 6);
    EXPECT_EQ(FirstElement, data_list);
    Element *k1 = data_list;
    EXPECT_EQ(std::string(k1->Name.ch, k1->Name.len), "K1");
    EXPECT_EQ(k1->Downcon, 1);
    EXPECT_EQ(k1->Idle, 1);
    EXPECT_EQ(k1->Driver, nullptr);
    Element *t1 = k1->Next->Next->Next;
    EXPECT_EQ(t1->Kind, OnDelayTimer);
    EXPECT_EQ(t1->OrigKind, OnDelayTimer);
    EXPECT_EQ(t1->Delay, 300);
    EXPECT_EQ(t1->TgtHour, TimerIdle);
    EXPECT_EQ(t1->Next->Delay, 258);
    EXPECT_EQ(LastElement->Kind, Lamp);
    EXPECT_EQ(LastElement->Name.len, 0);
    EXPECT_EQ(LastElement->Next, nullptr);

    std::vector<Node *> n = AllNodes();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0]->downcon, 5);
    EXPECT_EQ(n[0]->Partner, n[1]);
    EXPECT_EQ(n[1]->Partner, n[0]);
    EXPECT_EQ(n[2]->Partner, n[3]);
    EXPECT_EQ(n[3]->Partner, n[2]);
    EXPECT_EQ(n[3]->Idle, 1);
    EXPECT_EQ(n[3]->nn, 1);

    ASSERT_TRUE(WriteCircuit("out"));
    EXPECT_EQ(ReadBytes("out.cir"), ElementFixture);
    EXPECT_EQ(ReadBytes("out.ndt"), NodeFixture);
}

TEST_F(CircuitFile, EqualNodesPairWithTheFirstUnpairedOne)
{
    WriteBytes("t.cir", ElementFixture);
    WriteBytes("t.ndt", {
                            1, 0, 0, 0, 2, 0, 0, 0, 0, 0, // a (1,0) -> (2,0)
                            1, 0, 0, 0, 2, 0, 0, 0, 0, 0, // b (1,0) -> (2,0)
                            2, 0, 0, 0, 1, 0, 0, 0, 0, 0, // c (2,0) -> (1,0)
                            2, 0, 0, 0, 1, 0, 0, 0, 0, 0, // d (2,0) -> (1,0)
                        });
    const char *message;
    ASSERT_EQ(Read("t", &message), Loaded);
    std::vector<Node *> n = AllNodes();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0]->Partner, n[2]);
    EXPECT_EQ(n[1]->Partner, n[3]);
    EXPECT_EQ(n[2]->Partner, n[0]);
    EXPECT_EQ(n[3]->Partner, n[1]);
}

TEST_F(CircuitFile, HeaderBytesFromOffsetTenAreNotChecked)
{
    Bytes elements = ElementFixture;
    elements[10] = 0xAA;
    elements[12] = 0x55;
    WriteBytes("t.cir", elements);
    const char *message;
    EXPECT_EQ(Read("t.cir", &message), Loaded);
    EXPECT_EQ(Node_list, nullptr) << "no node file: no wires";
}

TEST_F(CircuitFile, AnEmptyNodeFileIsACircuitWithoutWires)
{
    WriteBytes("t.cir", ElementFixture);
    WriteBytes("t.ndt", {});
    AddConnection(6, 5, 7, 5);
    const char *message;
    EXPECT_EQ(Read("t", &message), Loaded);
    EXPECT_EQ(CountElements(), 6);
    EXPECT_EQ(Node_list, nullptr);
}

struct DamageCase {
    const char *why;
    void (*damage)(Bytes &elements, Bytes &nodes);
};

// clang-format off
const DamageCase DamageCases[] = {
    {"empty element file",              [](Bytes &e, Bytes &) { e.clear(); }},
    {"header not \"@#$\"",              [](Bytes &e, Bytes &) { e[3] = '%'; }},
    {"header length byte",              [](Bytes &e, Bytes &) { e[0] = 2; }},
    {"header number at 6",              [](Bytes &e, Bytes &) { e[6] = 1; }},
    {"header only",                     [](Bytes &e, Bytes &) { e.resize(13); }},
    {"ends inside a record",            [](Bytes &e, Bytes &) { e.pop_back(); }},
    {"name of 4 characters",            [](Bytes &e, Bytes &) { e[13] = 4; }},
    {"kind 32",                         [](Bytes &e, Bytes &) { e[13 + 10] = 32; }},
    {"negative column",                 [](Bytes &e, Bytes &) { Set16(e, 13 + 4, 0xFFFF); }},
    {"negative row",                    [](Bytes &e, Bytes &) { Set16(e, 13 + 6, 0x8000); }},
    {"elements out of order",
     [](Bytes &e, Bytes &) {
         std::swap_ranges(e.begin() + 13, e.begin() + 26, e.begin() + 26);
     }},
    {"two elements in one cell",        [](Bytes &e, Bytes &) { Set16(e, 26 + 6, 0); }},
    {"node file ends inside a record",  [](Bytes &, Bytes &n) { n.pop_back(); }},
    {"nodes out of order",
     [](Bytes &, Bytes &n) { std::swap_ranges(n.begin(), n.begin() + 10, n.begin() + 10); }},
    {"a node whose partner is nowhere", [](Bytes &, Bytes &n) { Set16(n, 0 + 4, 9); }},
    {"two ends at (2,2) naming (1,2), which has one",
     [](Bytes &, Bytes &n) {
         Set16(n, 20 + 4, 1);
         Set16(n, 20 + 6, 2);
     }},
};
// clang-format on

using DamagedFiles = WithCases<CircuitFile, DamageCase>;

TEST_P(DamagedFiles, KeepTheCircuitInMemory)
{
    const DamageCase &c = GetParam();
    Bytes elements = ElementFixture, nodes = NodeFixture;
    c.damage(elements, nodes);
    WriteBytes("bad.cir", elements);
    WriteBytes("bad.ndt", nodes);
    StoreElement("S", 5, 5, 0, ContactNO);
    AddConnection(6, 5, 7, 5);
    NeutralRow = 9;
    ViewColumnPage = 1;
    const char *message;
    EXPECT_EQ(Read("bad", &message), BadFormat) << c.why;
    EXPECT_STREQ(message, "Invalid File Format") << c.why;
    EXPECT_EQ(ClearCalls, 0) << c.why;
    ASSERT_EQ(CountElements(), 1) << c.why;
    EXPECT_EQ(data_list->Posx, 5) << c.why;
    EXPECT_EQ(AllNodes().size(), 2u) << c.why;
    EXPECT_EQ(NeutralRow, 9) << c.why;
    EXPECT_EQ(ViewColumnPage, 1) << c.why;
}

INSTANTIATE_TEST_SUITE_P(CircuitFile, DamagedFiles, ::testing::ValuesIn(DamageCases), NamedByWhy());

// A circuit of many blocks of records, read beside the circuit in memory, which must
// survive any refusal whole, even one at the last record.
// 12,500 columns of eight elements (timers with their times, wires down from some),
// and 100,000 nodes wired in pairs from each odd node column to the next.
struct LargeFiles {
    Bytes elements, nodes;
};

LargeFiles MakeLargeFiles()
{
    LargeFiles f;
    f.elements.assign(ElementFixture.begin(), ElementFixture.begin() + 13);
    const uint8_t contacts[] = {ContactNO, ContactNC, OnDelayContactNO, LimitSwitchNC};
    for (int x = 0; x < 12500; x++) {
        for (int y = 0; y < 8; y++) {
            bool load = y == 7;
            uint8_t kind = load ? uint8_t(x % 3 ? Coil : OffDelayTimer) : contacts[(x + y) % 4];
            uint8_t len = uint8_t(x % 4);
            Bytes r = {len, 'A', 'B', 'C', 0, 0, 0, 0, 0, 0, kind, 0, 0};
            for (int c = len; c < 3; c++)
                r[1 + c] = 0;
            Set16(r, 4, uint16_t(x));
            Set16(r, 6, uint16_t(y));
            Set16(r, 8, load || y % 3 ? 0 : uint16_t(y + 2));
            if (IsTimerKind(kind))
                Set16(r, 11, uint16_t(x % 1000 + 1));
            f.elements.insert(f.elements.end(), r.begin(), r.end());
        }
    }
    for (int x = 1; x <= 12500; x++) {
        for (int y = 0; y < 8; y++) {
            Bytes r(10);
            Set16(r, 0, uint16_t(x));
            Set16(r, 2, uint16_t(y));
            Set16(r, 4, uint16_t(x % 2 ? x + 1 : x - 1));
            Set16(r, 6, uint16_t(y));
            Set16(r, 8, uint16_t(y % 5 == 1 ? y + 2 : y));
            f.nodes.insert(f.nodes.end(), r.begin(), r.end());
        }
    }
    return f;
}

TEST_F(CircuitFile, LargeCircuitsReadWholeOrNotAtAll)
{
    const LargeFiles large = MakeLargeFiles();
    ASSERT_GE(large.elements.size(), size_t(1) << 20);
    WriteBytes("big.cir", large.elements);
    WriteBytes("big.ndt", large.nodes);

    struct Case {
        const char *why;
        void (*damage)(Bytes &elements, Bytes &nodes);
    };
    // clang-format off
    const Case cases[] = {
        {"the last two elements out of order",
         [](Bytes &e, Bytes &) { std::swap_ranges(e.end() - 26, e.end() - 13, e.end() - 13); }},
        {"the last wire naming a point without nodes",
         [](Bytes &, Bytes &n) { Set16(n, n.size() - 90 + 6, 9); }},
        {"a node file that ends inside a record", [](Bytes &, Bytes &n) { n.pop_back(); }},
    };
    // clang-format on
    for (const Case &c : cases) {
        Bytes elements = large.elements, nodes = large.nodes;
        c.damage(elements, nodes);
        WriteBytes("bad.cir", elements);
        WriteBytes("bad.ndt", nodes);
        ClearCircuit();
        BuildFixtureCircuit();
        NeutralRow = 9;
        ClearCalls = 0;
        const char *message;
        EXPECT_EQ(Read("bad", &message), BadFormat) << c.why;
        EXPECT_STREQ(message, "Invalid File Format") << c.why;
        EXPECT_EQ(ClearCalls, 0) << c.why;
        EXPECT_EQ(NeutralRow, 9) << c.why;
        NeutralRow = 7;
        ASSERT_TRUE(WriteCircuit("kept")) << c.why;
        EXPECT_EQ(ReadBytes("kept.cir"), ElementFixture) << c.why;
        EXPECT_EQ(ReadBytes("kept.ndt"), NodeFixture) << c.why;
        // What the refused read took goes back; the next read takes its place.
        const char *again;
        ASSERT_EQ(Read("big", &again), Loaded) << c.why;
    }

    ClearCircuit();
    BuildFixtureCircuit();
    ClearCalls = 0;
    const char *message;
    ASSERT_EQ(Read("big", &message), Loaded);
    EXPECT_EQ(ClearCalls, 1);
    EXPECT_EQ(CountElements(), 100000);
    EXPECT_EQ(LastElement->Posx, 12499);
    EXPECT_EQ(LastElement->Next, nullptr);
    std::vector<Node *> n = AllNodes();
    ASSERT_EQ(n.size(), 100000u);
    for (size_t i = 0; i < n.size(); i++)
        ASSERT_EQ(n[i]->Partner, n[(i / 8) % 2 ? i - 8 : i + 8]) << "node " << i;
    ASSERT_TRUE(WriteCircuit("out"));
    EXPECT_EQ(ReadBytes("out.cir"), large.elements);
    EXPECT_EQ(ReadBytes("out.ndt"), large.nodes);
}

// A file of another kind opened by mistake may be far larger than memory: it must be
// refused from its size or its first record, never read in whole. The files are
// sparse, so they take no disk space.
const uintmax_t huge = uintmax_t(1) << 40;

struct ForeignCase {
    const char *why;
    Bytes elementStart;
    uintmax_t elementSize;
    uintmax_t nodeSize; // 0: the fixture's node file
    Bytes nodeStart = NodeFixture;
};

// clang-format off
const ForeignCase ForeignCases[] = {
    {"no header, whole records",         {},             huge - huge % 13,      0},
    {"a header, then not whole records", ElementFixture, huge - huge % 13 + 1,  0},
    {"a header, then elements of zeros: two in one cell",
     Bytes(ElementFixture.begin(), ElementFixture.begin() + 13), huge - huge % 13, 0},
    {"a node file of no whole records",  ElementFixture, ElementFixture.size(), huge + 1},
    {"a node at (5,5), then nodes of zeros: out of order",
     ElementFixture,
     ElementFixture.size(),
     huge - huge % 10,
     {5, 0, 5, 0, 5, 0, 5, 0, 5, 0}},
    {"nodes of zeros: in node column 0, each wired to its own point",
     ElementFixture, ElementFixture.size(), huge - huge % 10},
    {"a wire from a node to its own point", ElementFixture, ElementFixture.size(),
     huge - huge % 10, {2, 0, 1, 0, 2, 0, 1, 0, 1, 0}},
    {"a node past the last row", ElementFixture, ElementFixture.size(),
     huge - huge % 10, {2, 0, 1, 0x80, 3, 0, 1, 0, 1, 0}},
    {"a partner past the last column", ElementFixture, ElementFixture.size(),
     huge - huge % 10, {2, 0, 1, 0, 1, 0x80, 1, 0, 1, 0}},
};
// clang-format on

using LargeFilesOfAnotherKind = WithCases<CircuitFile, ForeignCase>;

TEST_P(LargeFilesOfAnotherKind, AreRefusedUnread)
{
    const ForeignCase &c = GetParam();
    WriteBytes("big.cir", c.elementStart);
    fs::resize_file("big.cir", c.elementSize);
    WriteBytes("big.ndt", c.nodeStart);
    if (c.nodeSize != 0)
        fs::resize_file("big.ndt", c.nodeSize);
    StoreElement("S", 5, 5, 0, ContactNO);
    const char *message;
    EXPECT_EQ(Read("big", &message), BadFormat) << c.why;
    EXPECT_STREQ(message, "Invalid File Format") << c.why;
    EXPECT_EQ(ClearCalls, 0) << c.why;
    EXPECT_EQ(CountElements(), 1) << c.why;
}

INSTANTIATE_TEST_SUITE_P(CircuitFile, LargeFilesOfAnotherKind, ::testing::ValuesIn(ForeignCases),
                         NamedByWhy());

// Circuit files that would not fit in the memory the process may have are refused
// before they are read, with the circuit kept: running out half way would end the
// program, or have it killed. The machine here says it has 50 MB available; a node
// file of 100 MB (wires as drawn in its first block) would take over 500 MB.
static int OpenWithLittleMemory(const char *path, int flags, mode_t mode)
{
    return SystemCalls.open(strcmp(path, "/proc/meminfo") == 0 ? "meminfo" : path, flags, mode);
}

TEST_F(CircuitFile, FilesLargerThanTheMemoryLeftAreRefused)
{
    std::ofstream("meminfo") << "MemTotal: 1000000 kB\nMemFree: 51200 kB\nMemAvailable: 51200 kB\n";
    WriteBytes("big.cir", ElementFixture);
    WriteBytes("big.ndt", NodePairs(RecordsPerBlock));
    fs::resize_file("big.ndt", 100u << 20);
    StoreElement("S", 5, 5, 0, ContactNO);
    Sys.open = OpenWithLittleMemory;
    const char *message;
    ReadResult r = Read("big", &message);
    Sys = SystemCalls;
    EXPECT_EQ(r, NotOpened);
    EXPECT_STREQ(message, "I/O error occured");
    EXPECT_EQ(ClearCalls, 0) << "the circuit in memory is kept";
    EXPECT_EQ(CountElements(), 1);
}

TEST_F(CircuitFile, ElementFileThatCannotBeOpened)
{
    fs::create_directory("adir.cir");
    struct Case {
        const char *typed, *message;
    };
    // clang-format off
    const Case cases[] = {
        {"missing",     "File not found"},
        {"nodir\\test", "No such path"},
        {"adir",        "I/O error occured"},
    };
    // clang-format on
    StoreElement("S", 5, 5, 0, ContactNO);
    for (const Case &c : cases) {
        const char *message;
        EXPECT_EQ(Read(c.typed, &message), NotOpened) << c.typed;
        EXPECT_STREQ(message, c.message) << c.typed;
        EXPECT_EQ(ClearCalls, 0) << c.typed;
        EXPECT_EQ(CountElements(), 1) << c.typed;
    }
}

TEST_F(CircuitFile, NodeFileReadAsElementFileIsInvalid)
{
    BuildFixtureCircuit();
    ASSERT_TRUE(WriteCircuit("circuit.ndt"));
    EXPECT_TRUE(fs::exists("circuit.cir"));
    const char *message;
    EXPECT_EQ(Read("circuit.ndt", &message), BadFormat);
    EXPECT_STREQ(message, "Invalid File Format");
    EXPECT_EQ(CountElements(), 6) << "the circuit in memory is kept";
}

TEST_F(CircuitFile, NodeFileThatExistsButCannotBeOpened)
{
    WriteBytes("test.cir", ElementFixture);
    fs::create_directory("test.ndt");
    StoreElement("S", 5, 5, 0, ContactNO);
    const char *message;
    EXPECT_EQ(Read("test", &message), NodesFailed);
    EXPECT_STREQ(message, "I/O error occured");
    EXPECT_EQ(ClearCalls, 1);
    EXPECT_EQ(CountElements(), 6) << "the elements are loaded";
    EXPECT_EQ(Node_list, nullptr);
}

TEST_F(CircuitFile, FailedSaveLeavesTheOldFiles)
{
    BuildFixtureCircuit();
    EXPECT_FALSE(WriteCircuit("nodir\\test")) << "a directory that does not exist";
    EXPECT_FALSE(fs::exists("nodir"));

    // The element file's name is taken by a directory: nothing may change.
    fs::create_directory("test.cir");
    WriteBytes("test.ndt", {1, 2, 3});
    EXPECT_FALSE(WriteCircuit("test"));
    EXPECT_TRUE(fs::is_directory("test.cir"));
    EXPECT_EQ(ReadBytes("test.ndt"), Bytes({1, 2, 3}));
    int entries = 0;
    for (auto &e : fs::directory_iterator(where.dir)) {
        (void)e;
        entries++;
    }
    EXPECT_EQ(entries, 2) << "no temporary file is left";
}

TEST_F(CircuitFile, SavingWithoutNodesRemovesTheOldNodeFile)
{
    WriteBytes("test.ndt", NodeFixture);
    StoreElement("K1", 0, 0, 0, ContactNO);
    ASSERT_TRUE(WriteCircuit("test.cir"));
    EXPECT_FALSE(fs::exists("test.ndt"));
    const char *message;
    EXPECT_EQ(Read("test", &message), Loaded);
    EXPECT_EQ(Node_list, nullptr);
}

struct RowCase {
    uint16_t savedWith;
    int16_t lowestRow;
    uint16_t readAs;
};

// clang-format off
const RowCase RowCases[] = {
    {10, 9,  9},
    {10, 5,  7},
    {7,  7,  7},
    {12, 12, 12},
};
// clang-format on

using NeutralRowOnReading = WithCases<CircuitFile, RowCase>;

TEST_P(NeutralRowOnReading, IsDerived)
{
    const RowCase &c = GetParam();
    NeutralRow = c.savedWith;
    StoreElement("K1", 0, 0, 0, ContactNO);
    StoreElement("K1", 1, c.lowestRow, 0, Coil);
    ASSERT_TRUE(WriteCircuit("row"));
    NeutralRow = 20;
    const char *message;
    ASSERT_EQ(Read("row", &message), Loaded);
    EXPECT_EQ(NeutralRow, c.readAs) << "lowest row " << c.lowestRow;
}

INSTANTIATE_TEST_SUITE_P(CircuitFile, NeutralRowOnReading, ::testing::ValuesIn(RowCases),
                         [](const ::testing::TestParamInfo<RowCase> &info) {
                             return "saved_with_" + std::to_string(info.param.savedWith) +
                                    "_lowest_" + std::to_string(info.param.lowestRow);
                         });

TEST_F(CircuitFile, ElementsOnTheNeutralRowAreWrittenWithoutDowncon)
{
    NeutralRow = 9;
    StoreElement("K1", 0, 8, 0, ContactNO);
    StoreElement("K1", 0, 9, 0, Coil);
    LastElement->Downcon = 11;
    ASSERT_TRUE(WriteCircuit("nr"));
    EXPECT_EQ(LastElement->Downcon, 0) << "in memory too";
    Bytes b = ReadBytes("nr.cir");
    ASSERT_EQ(b.size(), 39u);
    EXPECT_EQ(b[13 + 8], 9) << "the contact above keeps its wire";
    EXPECT_EQ(b[26 + 8], 0);
    EXPECT_EQ(b[26 + 9], 0);
}

} // namespace
