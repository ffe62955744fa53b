// Reading a circuit: nodes pair back into the wires that were drawn, node files that
// leave a node without a partner are refused, and running out of memory refuses the
// files and keeps the circuit in memory.
#include "case_table.h"
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
