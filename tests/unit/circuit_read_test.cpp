// Reading a circuit: nodes pair back into the wires that were drawn, node files that
// leave a node without a partner are refused, and running out of memory refuses the
// files and keeps the circuit in memory.
#include "case_table.h"
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "files/circuit_records.h"
#include "platform/sanitizer.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace
{

// An element file of `count` contacts, a hundred to a column.
Bytes ElementFile(int count)
{
    Bytes b = {3, '@', '#', '$', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count; i++) {
        b.insert(b.end(), {2, 'K', '1', 0});
        Put16(&b, uint16_t(i / 100));
        Put16(&b, uint16_t(i % 100));
        Put16(&b, 0);
        b.insert(b.end(), {ContactNO, 0, 0});
    }
    return b;
}

struct NodeRecord {
    uint16_t x, y, px, py;
};

Bytes NodeFile(const std::vector<NodeRecord> &records)
{
    Bytes b;
    for (const NodeRecord &r : records) {
        Put16(&b, r.x);
        Put16(&b, r.y);
        Put16(&b, r.px);
        Put16(&b, r.py);
        Put16(&b, r.y);
    }
    return b;
}

// Each node's partner by its place in Node_list; -1 for a partner outside it.
std::vector<int> PartnerPlaces()
{
    std::vector<Node *> nodes = AllNodes();
    std::vector<int> places;
    for (Node *n : nodes) {
        int place = -1;
        for (size_t j = 0; j < nodes.size(); j++)
            if (nodes[j] == n->Partner)
                place = int(j);
        places.push_back(place);
    }
    return places;
}

// The node list as the exit listing shows it, with each partner's place.
struct Listed {
    uint16_t x, y, downcon;
    int partner;
    bool operator==(const Listed &) const = default;
};

std::vector<Listed> NodeListing()
{
    std::vector<Listed> listing;
    std::vector<int> places = PartnerPlaces();
    std::vector<Node *> nodes = AllNodes();
    for (size_t i = 0; i < nodes.size(); i++)
        listing.push_back({nodes[i]->x, nodes[i]->y, nodes[i]->downcon, places[i]});
    return listing;
}

class CircuitRead : public InTestDirectory
{
  protected:
    // The circuit in memory that a refused read must leave as it was.
    static void BuildOldCircuit()
    {
        ClearCircuit();
        StoreElement("S", 5, 5, 0, ContactNO);
        AddConnection(6, 5, 7, 5);
    }
    static bool OldCircuitKept()
    {
        return CountElements() == 1 && data_list->Posx == 5 && AllNodes().size() == 2 &&
               Node_list->Partner == Node_list->Next;
    }
};

int ClearCalls;
void CountingClear()
{
    ClearCalls++;
    ClearCircuit();
}

struct Wire {
    uint16_t x1, y1, x2, y2;
};

struct WiresCase {
    const char *why;
    std::vector<Wire> wires;
};

// clang-format off
const WiresCase WiresCases[] = {
    {"drawn right to left: the newer node at (2,1) stands after the older one",
     {{2, 1, 3, 1}, {1, 1, 2, 1}}},
    {"a chain drawn from its right end",
     {{4, 1, 5, 1}, {3, 1, 4, 1}, {2, 1, 3, 1}, {1, 1, 2, 1}}},
    {"several wire ends at one node, from both sides and both ways",
     {{3, 2, 1, 2}, {4, 2, 3, 2}, {3, 2, 5, 4}, {1, 1, 3, 2}, {3, 2, 2, 3}, {6, 2, 3, 2}}},
    {"a pair drawn twice", {{1, 1, 2, 1}, {2, 1, 1, 1}}},
    {"a pair drawn twice with wires from its ends between",
     {{2, 1, 3, 1}, {3, 1, 4, 1}, {1, 1, 2, 1}, {2, 1, 3, 1}}},
};
// clang-format on

using DrawnWires = WithCases<CircuitRead, WiresCase>;

TEST_P(DrawnWires, ComeBackAsTheyWereSaved)
{
    const WiresCase &c = GetParam();
    StoreElement("K1", 0, 0, 0, ContactNO);
    for (const Wire &w : c.wires)
        AddConnection(w.x1, w.y1, w.x2, w.y2);
    // Vertical wires from the nodes tell the nodes of one point apart.
    uint16_t down = 0;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        n->downcon = uint16_t(n->y + down++ % 3);
    std::vector<Listed> before = NodeListing();
    ASSERT_TRUE(WriteCircuit("drawn")) << c.why;
    Bytes saved = ReadBytes("drawn.ndt");

    const char *message;
    ASSERT_EQ(ReadCircuit("drawn", ClearCircuit, &message), Loaded) << c.why;
    EXPECT_EQ(NodeListing(), before) << c.why;
    ASSERT_TRUE(WriteCircuit("again")) << c.why;
    EXPECT_EQ(ReadBytes("again.ndt"), saved) << c.why;
}

INSTANTIATE_TEST_SUITE_P(CircuitRead, DrawnWires, ::testing::ValuesIn(WiresCases), NamedByWhy());

// Each node not yet paired at its turn takes the first unpaired node at its partner
// point that names its own point, or else the first unpaired node there; a node left
// with neither refuses the file.
struct PairCase {
    const char *why;
    std::vector<NodeRecord> records;
    std::vector<int> partners; // empty: the file is refused
};

// clang-format off
const PairCase PairCases[] = {
    {"two pairs at the same points pair in order",
     {{1, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 1, 0}, {2, 0, 1, 0}},
     {2, 3, 0, 1}},
    {"the node naming this one, not the first at its point",
     {{1, 1, 2, 1}, {2, 1, 3, 1}, {2, 1, 1, 1}, {3, 1, 2, 1}},
     {2, 3, 0, 1}},
    {"each of two takes the one naming it, the later first",
     {{1, 0, 3, 0}, {2, 0, 3, 0}, {3, 0, 2, 0}, {3, 0, 1, 0}},
     {3, 2, 1, 0}},
    {"none at (2,2) names (1,2): the first unpaired one there",
     {{1, 2, 2, 2}, {2, 2, 1, 7}, {2, 2, 3, 4}, {3, 4, 2, 2}},
     {1, 0, 3, 2}},
    {"the one naming (2,0) taken before by the first unpaired rule",
     {{1, 0, 3, 0}, {2, 0, 3, 0}, {3, 0, 2, 0}, {3, 0, 9, 9}},
     {2, 3, 0, 1}},
    {"a node naming its own point: a wire from a point to itself", {{1, 0, 1, 0}}, {}},
    {"a partner point before every node", {{1, 0, 0, 5}}, {}},
    {"a partner point between two points", {{1, 0, 1, 5}, {2, 0, 1, 0}}, {}},
    {"a partner point after the last", {{1, 0, 2, 0}, {2, 0, 1, 0}, {2, 0, 9, 9}}, {}},
    {"two at (1,0) naming (2,0), which has one",
     {{1, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 1, 0}},
     {}},
    {"one at (1,0) for two at (2,0) naming it", {{1, 0, 2, 0}, {2, 0, 1, 0}, {2, 0, 1, 0}}, {}},
};
// clang-format on

using NodesPair = WithCases<CircuitRead, PairCase>;

TEST_P(NodesPair, AsTheWalkOfTheListPairsThem)
{
    const PairCase &c = GetParam();
    WriteBytes("t.cir", ElementFile(3));
    WriteBytes("t.ndt", NodeFile(c.records));
    BuildOldCircuit();
    ClearCalls = 0;
    const char *message;
    ReadResult got = ReadCircuit("t", CountingClear, &message);
    if (c.partners.empty()) {
        EXPECT_EQ(got, BadFormat) << c.why;
        EXPECT_STREQ(message, "Invalid File Format") << c.why;
        EXPECT_EQ(ClearCalls, 0) << c.why;
        EXPECT_TRUE(OldCircuitKept()) << c.why;
    } else {
        ASSERT_EQ(got, Loaded) << c.why;
        EXPECT_EQ(PartnerPlaces(), c.partners) << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(CircuitRead, NodesPair, ::testing::ValuesIn(PairCases), NamedByWhy());

// ---- files of many blocks against a plain walk -------------------------------------------
// Node files of thousands of wires, of the shapes drawings make and of those they rarely
// do: wires between neighbour columns; long wires in one column over shorter ones, so
// that nodes wait for points in another order than their own; crowds of wire ends at a
// few points, each point's nodes running over blocks; and all of these at once. Each is
// read as it is and with one record changed, and the reader must load what a plain walk
// of the list pairs, node for node, and refuse what it cannot pair.
struct FileNode {
    uint16_t x, y, px, py, down;
};

uint32_t KeyAt(uint16_t x, uint16_t y)
{
    return uint32_t(x) << 16 | y;
}

Bytes NodeFile(const std::vector<FileNode> &nodes)
{
    Bytes b;
    for (const FileNode &n : nodes)
        for (uint16_t v : {n.x, n.y, n.px, n.py, n.down})
            Put16(&b, v);
    return b;
}

// Each node's partner by its place, as the walk of the list pairs them, found through an
// index of the points; nothing for a file whose nodes stand out of order, that a drawing
// cannot make, or that leaves a node without a partner.
std::optional<std::vector<size_t>> PlainWalk(const std::vector<FileNode> &nodes)
{
    auto drawable = [](uint16_t x, uint16_t y) { return x != 0 && x <= 0x8000 && y <= 0x8000; };
    std::map<uint32_t, std::vector<size_t>> at;
    for (size_t i = 0; i < nodes.size(); i++) {
        const FileNode &n = nodes[i];
        if (i > 0 && KeyAt(n.x, n.y) < KeyAt(nodes[i - 1].x, nodes[i - 1].y))
            return std::nullopt;
        if (!drawable(n.x, n.y) || !drawable(n.px, n.py) || KeyAt(n.x, n.y) == KeyAt(n.px, n.py))
            return std::nullopt;
        at[KeyAt(n.x, n.y)].push_back(i);
    }
    std::vector<size_t> partner(nodes.size(), SIZE_MAX);
    for (size_t i = 0; i < nodes.size(); i++) {
        if (partner[i] != SIZE_MAX)
            continue;
        size_t first = SIZE_MAX, named = SIZE_MAX;
        for (size_t j : at[KeyAt(nodes[i].px, nodes[i].py)]) {
            if (partner[j] != SIZE_MAX)
                continue;
            if (first == SIZE_MAX)
                first = j;
            if (KeyAt(nodes[j].px, nodes[j].py) == KeyAt(nodes[i].x, nodes[i].y)) {
                named = j;
                break;
            }
        }
        size_t j = named != SIZE_MAX ? named : first;
        if (j == SIZE_MAX)
            return std::nullopt;
        partner[i] = j;
        partner[j] = i;
    }
    return partner;
}

enum Shape { Neighbours, LongOverShort, Crowds, Mixed };

struct Point {
    uint16_t x, y;
};

// The two nodes of each of `wires` wires of the shape, in the order of their points and,
// at one point, in an order of their own.
std::vector<FileNode> RandomWires(std::mt19937 &rng, Shape shape, int wires)
{
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    const Point crowd[] = {{3, 5}, {3, 6}, {4, 5}, {9, 0}, {9, 40}};
    std::vector<FileNode> nodes;
    for (int w = 0; w < wires; w++) {
        Shape s = shape == Mixed ? Shape(below(3)) : shape;
        Point a = {}, b = {};
        if (s == Neighbours) {
            a = {uint16_t(1 + below(300)), uint16_t(below(40))};
            b = {uint16_t(a.x + 1), a.y};
        } else if (s == LongOverShort) {
            a = {uint16_t(1 + below(20)), uint16_t(below(200))};
            b = {a.x, uint16_t(a.y + 1 + below(200))};
        } else {
            a = crowd[below(5)];
            do
                b = crowd[below(5)];
            while (b.x == a.x && b.y == a.y);
        }
        nodes.push_back({a.x, a.y, b.x, b.y, uint16_t(below(50))});
        nodes.push_back({b.x, b.y, a.x, a.y, uint16_t(below(50))});
    }
    std::shuffle(nodes.begin(), nodes.end(), rng);
    std::stable_sort(nodes.begin(), nodes.end(), [](const FileNode &m, const FileNode &n) {
        return KeyAt(m.x, m.y) < KeyAt(n.x, n.y);
    });
    return nodes;
}

// One record changed at `i`, in a way that mostly leaves a node without a partner or
// the file out of order; some such files still pair, in their own way.
enum Change { Unchanged, PartnerNowhere, LeftOut, OutOfOrder, NotDrawable, NamesAnother };
void ChangeRecord(std::vector<FileNode> *nodes, Change change, size_t i)
{
    std::vector<FileNode> &n = *nodes;
    switch (change) {
    case Unchanged:
        break;
    case PartnerNowhere:
        n[i].py = 0x7FFF;
        break;
    case LeftOut:
        n.erase(n.begin() + long(i));
        break;
    case OutOfOrder:
        for (size_t j = i + 1; j < n.size(); j++)
            if (KeyAt(n[j].x, n[j].y) != KeyAt(n[i].x, n[i].y)) {
                std::swap(n[i], n[j]);
                break;
            }
        break;
    case NotDrawable:
        n[i].px = 0;
        break;
    case NamesAnother:
        n[i].px = n[(i + 1) % n.size()].px, n[i].py = n[(i + 1) % n.size()].py;
        break;
    }
}

struct RandomCase {
    const char *why;
    Shape shape;
    int wires;
};

// clang-format off
const RandomCase RandomCases[] = {
    {"wires between neighbour columns", Neighbours, 9000},
    {"long wires over short ones in a column", LongOverShort, 7000},
    {"crowds of wire ends at a few points", Crowds, 6000},
    {"all shapes at once", Mixed, 12000},
};
// clang-format on

using RandomFiles = WithCases<CircuitRead, RandomCase>;

TEST_P(RandomFiles, ReadAsThePlainWalkPairsThem)
{
    const RandomCase &c = GetParam();
    std::mt19937 rng(unsigned(c.wires));
    WriteBytes("t.cir", ElementFile(3));
    for (int round = 0; round < 3; round++) {
        for (Change change :
             {Unchanged, PartnerNowhere, LeftOut, OutOfOrder, NotDrawable, NamesAnother}) {
            std::vector<FileNode> nodes = RandomWires(rng, c.shape, c.wires + 500 * round);
            // Near the end of the file in one round: the last block is read whole.
            size_t i = round == 2 ? nodes.size() - 1 - rng() % 30 : rng() % nodes.size();
            ChangeRecord(&nodes, change, i);
            std::optional<std::vector<size_t>> partner = PlainWalk(nodes);
            WriteBytes("t.ndt", NodeFile(nodes));
            BuildOldCircuit();
            const char *message;
            ReadResult got = ReadCircuit("t", ClearCircuit, &message);
            SCOPED_TRACE(testing::Message()
                         << c.why << ", round " << round << ", change " << change << " at " << i);
            if (!partner) {
                EXPECT_EQ(got, BadFormat);
                EXPECT_TRUE(OldCircuitKept());
                continue;
            }
            ASSERT_EQ(got, Loaded);
            std::vector<Node *> list = AllNodes();
            ASSERT_EQ(list.size(), nodes.size());
            std::map<const Node *, size_t> place;
            for (size_t k = 0; k < list.size(); k++)
                place[list[k]] = k;
            size_t wrong = 0;
            for (size_t k = 0; k < list.size(); k++) {
                const Node *n = list[k];
                bool same = n->x == nodes[k].x && n->y == nodes[k].y &&
                            n->downcon == nodes[k].down && n->Idle == 1 && n->ViaWire == 0 &&
                            n->Fed == 0 && n->nn == 1 && place.count(n->Partner) == 1 &&
                            place[n->Partner] == (*partner)[k];
                wrong += !same;
            }
            EXPECT_EQ(wrong, 0u) << "nodes not as the file and the walk make them";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CircuitRead, RandomFiles, ::testing::ValuesIn(RandomCases), NamedByWhy());

// The limit on address space is set in a child process, which reports by its status.
// AddressSanitizer reserves more address space than any such limit allows.
TEST_F(CircuitRead, RunningOutOfMemoryRefusesTheFilesAndKeepsTheCircuit)
{
#ifdef PLATFORM_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves address space beyond any limit";
#endif
    const size_t room = size_t(48) << 20; // address space the child may add
    // 2,000,000 elements take 80 MB in memory; so do 2,500,000 nodes, from a node file
    // whose first block is wires as drawn (the rest is never read). The circuit that
    // fits takes some 20 MB once what the refused one took is back.
    WriteBytes("elements.cir", ElementFile(2000000));
    WriteBytes("nodes.cir", ElementFile(1));
    WriteBytes("nodes.ndt", NodePairs(RecordsPerBlock));
    fs::resize_file("nodes.ndt", 2500000 * 10);
    WriteBytes("fits.cir", ElementFile(200000));
    WriteBytes("fits.ndt", NodePairs(125000));

    for (const char *typed : {"elements", "nodes"}) {
        BuildOldCircuit();
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // What the process holds free counts toward the limit but can be had
            // without it: gone, and larger blocks each come from the system.
            malloc_trim(0);
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
            std::ifstream statm("/proc/self/statm");
            size_t pages = 0;
            statm >> pages;
            rlimit limit = {};
            limit.rlim_cur = limit.rlim_max = pages * size_t(sysconf(_SC_PAGESIZE)) + room;
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(10);
            ClearCalls = 0;
            const char *message = nullptr;
            if (ReadCircuit(typed, CountingClear, &message) != NotOpened)
                _exit(11);
            if (message == nullptr || std::string(message) != "I/O error occured")
                _exit(12);
            if (ClearCalls != 0 || !OldCircuitKept())
                _exit(13);
            if (ReadCircuit("fits", CountingClear, &message) != Loaded ||
                CountElements() != 200000 || AllNodes().size() != 250000)
                _exit(14);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << typed << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << typed << ": 10 no limit, 11 not refused as unread, 12 message, "
            << "13 circuit not kept, 14 what was taken is not back";
    }
}

} // namespace
