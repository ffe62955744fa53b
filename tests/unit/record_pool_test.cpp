// Where records come from: every record taken alone is value-initialised, even where its
// memory held a record before, and no two records taken at once share memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/record_pool.h"
#include "platform/sanitizer.h"

namespace
{

class RecordPool : public ::testing::Test
{
  protected:
    void SetUp() override { ClearCircuit(); }
    void TearDown() override { ClearCircuit(); }

    // Takes `count` records of each type, by runs of up to `run` and one at a time in
    // turn, fills every byte of each with `fill` and links them into the lists, so that
    // ClearCircuit releases them.
    void TakeAndSpoil(size_t count, uint8_t fill, size_t run = 7)
    {
        elements.clear();
        nodes.clear();
        while (elements.size() < count) {
            Element *first;
            size_t n = 1;
            if (elements.size() % 3 == 0)
                n = TakeElementSpace(&first, run);
            else
                first = TakeElement();
            ASSERT_GE(n, 1u);
            ASSERT_LE(n, run);
            for (size_t i = 0; i < n; i++)
                elements.push_back(first + i);
        }
        while (nodes.size() < count) {
            Node *first;
            size_t n = 1;
            if (nodes.size() % 3 == 0)
                n = TakeNodeSpace(&first, run);
            else
                first = TakeNode();
            for (size_t i = 0; i < n; i++)
                nodes.push_back(first + i);
        }
        for (Element *e : elements)
            memset(static_cast<void *>(e), fill, sizeof *e);
        for (Node *n : nodes)
            memset(static_cast<void *>(n), fill, sizeof *n);
        Link();
    }

    void Link()
    {
        for (size_t i = 0; i < elements.size(); i++)
            elements[i]->Next = i + 1 < elements.size() ? elements[i + 1] : nullptr;
        data_list = FirstElement = elements.empty() ? nullptr : elements.front();
        LastElement = elements.empty() ? nullptr : elements.back();
        for (size_t i = 0; i < nodes.size(); i++)
            nodes[i]->Next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
        Node_list = nodes.empty() ? nullptr : nodes.front();
    }

    template <typename Record> static bool Overlap(std::vector<Record *> records)
    {
        std::sort(records.begin(), records.end());
        for (size_t i = 1; i < records.size(); i++)
            if (records[i - 1] + 1 > records[i])
                return true;
        return false;
    }

    template <typename Record> static bool AllZero(const Record *r)
    {
        // Byte for byte, padding too: the pool clears the memory it hands out.
        Record zero{};
        return memcmp(r, &zero, sizeof *r) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
    }

    std::vector<Element *> elements;
    std::vector<Node *> nodes;
};

TEST_F(RecordPool, RecordsAfterAWholeReleaseAreFreshAndApart)
{
    // More than any one block holds, so that blocks are reused and joined; by short runs,
    // and by runs as long as a reader's file, which come from room taken whole.
    const size_t count = 40000;
    for (size_t run : {size_t(7), 3 * count}) {
        TakeAndSpoil(count, 0xA5, run);
        ClearCircuit();
        TakeAndSpoil(count, 0, run);
        EXPECT_FALSE(Overlap(elements)) << run;
        EXPECT_FALSE(Overlap(nodes)) << run;
        ClearCircuit();

        TakeAndSpoil(count, 0x5A, run);
        ClearCircuit();
        elements.resize(count); // runs may have taken a few more; those are gone too
        nodes.resize(count);
        for (size_t i = 0; i < count; i++) {
            Element *e = TakeElement();
            Node *n = TakeNode();
            ASSERT_TRUE(AllZero(e)) << "element " << i << ", runs of " << run;
            ASSERT_TRUE(AllZero(n)) << "node " << i << ", runs of " << run;
            elements[i] = e;
            nodes[i] = n;
        }
        Link();
        ClearCircuit();
    }
}

TEST_F(RecordPool, RecordGivenBackAloneComesBackFreshAndSparesItsNeighbours)
{
    TakeAndSpoil(3, 0x33);
    Element *middle = elements[1];
    Node *node = nodes[1];
    elements.erase(elements.begin() + 1);
    nodes.erase(nodes.begin() + 1);
    GiveElement(middle);
    GiveNode(node);
    Link();

    Element *e = TakeElement();
    Node *n = TakeNode();
    EXPECT_TRUE(AllZero(e));
    EXPECT_TRUE(AllZero(n));
    elements.push_back(e);
    nodes.push_back(n);
    EXPECT_FALSE(Overlap(elements));
    EXPECT_FALSE(Overlap(nodes));
    EXPECT_EQ(elements[0]->Posx, int16_t(0x3333)); // the neighbours keep their bytes
    EXPECT_EQ(nodes[1]->downcon, 0x3333);
    Link();
}

TEST_F(RecordPool, RoomForRunsStandsApart)
{
    TakeAndSpoil(100, 0xFF);
    ClearCircuit();
    elements.clear();
    for (int k = 0; k < 2000; k++) {
        Element *first;
        size_t n = TakeElementSpace(&first, 13);
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, 13u);
        for (size_t i = 0; i < n; i++) {
            *(first + i) = Element{};
            elements.push_back(first + i);
        }
    }
    EXPECT_FALSE(Overlap(elements));
    nodes.clear();
    Link();
}

// A circuit built beside the one in the lists: given back, it leaves the old records as
// they were; kept, it survives the release of the old ones, and neither is handed out
// again while it lives.
TEST_F(RecordPool, RecordsSetAsideStandApartFromTheOthers)
{
    const size_t count = 40000; // more than a block, so that blocks are joined and reused
    auto takeRuns = [](std::vector<Element *> *es, std::vector<Node *> *ns, uint8_t fill,
                       size_t want) {
        es->clear();
        ns->clear();
        while (es->size() < want) {
            Element *first;
            size_t n = TakeElementSpace(&first, want - es->size());
            for (size_t i = 0; i < n; i++) {
                memset(static_cast<void *>(first + i), fill, sizeof(Element));
                es->push_back(first + i);
            }
        }
        while (ns->size() < want) {
            Node *first;
            size_t n = TakeNodeSpace(&first, want - ns->size());
            for (size_t i = 0; i < n; i++) {
                memset(static_cast<void *>(first + i), fill, sizeof(Node));
                ns->push_back(first + i);
            }
        }
        for (size_t i = 0; i < want; i++) {
            (*es)[i]->Next = i + 1 < want ? (*es)[i + 1] : nullptr;
            (*ns)[i]->Next = i + 1 < want ? (*ns)[i + 1] : nullptr;
        }
    };
    auto intact = [](const std::vector<Element *> &es, const std::vector<Node *> &ns, uint16_t v) {
        for (Element *e : es)
            if (uint16_t(e->Posx) != v || e->Downcon != v)
                return false;
        for (Node *n : ns)
            if (n->x != v || n->downcon != v)
                return false;
        return true;
    };

    TakeAndSpoil(count, 0x11); // the circuit in the lists
    std::vector<Element *> es;
    std::vector<Node *> ns;
    SetRecordsAside();
    takeRuns(&es, &ns, 0x22, count);
    GiveRecordsAside();
    EXPECT_TRUE(intact(elements, nodes, 0x1111));

    SetRecordsAside();
    takeRuns(&es, &ns, 0x33, count);
    std::vector<Element *> all = elements;
    all.insert(all.end(), es.begin(), es.end());
    EXPECT_FALSE(Overlap(all)) << "set aside after a give-back";
    EXPECT_TRUE(intact(elements, nodes, 0x1111));
    ClearCircuit(); // the old circuit goes; the one set aside stays
    KeepRecordsAside();
    std::vector<Element *> kept = es;
    std::vector<Node *> keptNodes = ns;
    takeRuns(&es, &ns, 0x44, 3 * count); // through every block there is, and more
    EXPECT_TRUE(intact(kept, keptNodes, 0x3333));
    all = kept;
    all.insert(all.end(), es.begin(), es.end());
    std::vector<Node *> allNodes = keptNodes;
    allNodes.insert(allNodes.end(), ns.begin(), ns.end());
    EXPECT_FALSE(Overlap(all));
    EXPECT_FALSE(Overlap(allNodes));
    elements = all;
    nodes = allNodes;
    Link();
}

#ifdef PLATFORM_ADDRESS_SANITIZER
// The same pool runs in every build; under AddressSanitizer a record used after it went
// back is reported, whether it went alone or with the whole circuit.
TEST(RecordPoolDeathTest, UsingARecordThatWentBackIsReported)
{
    EXPECT_DEATH(
        {
            Element *e = TakeElement();
            GiveElement(e);
            e->Posx = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            AddConnection(1, 1, 2, 1);
            Node *n = Node_list;
            ClearCircuit();
            n->downcon = 1;
        },
        "use-after-poison");
}
#endif

} // namespace
