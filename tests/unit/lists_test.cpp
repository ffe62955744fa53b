// The element and node lists: where new records go and what their wires become.
#include "case_table.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"

namespace
{

// Builds short circuits through StoreElement, RemoveElement and AddConnection, then walks the
// linked lists from data_list and Node_list and compares order, wires and partners with what is
// expected. The lists are globals, so the Lists fixture empties them before and after its tests.
// Elements and Nodes flatten the records into plain values in list order, which makes a misplaced
// record fail as surely as a wrong field. The table-driven tests replay one case each; the others
// look at single records and pointers.
struct Cell {
    int16_t x, y;
    uint16_t downcon;
    bool operator==(const Cell &) const = default;
};

std::vector<Cell> Elements()
{
    std::vector<Cell> cells;
    for (Element *e = data_list; e != nullptr; e = e->Next)
        cells.push_back({e->Posx, e->Posy, e->Downcon});
    return cells;
}

// Gives nullptr for an empty cell. Callers use the result unchecked, so the cell must have been
// stored before.
Element *ElementAt(int x, int y)
{
    for (Element *e = data_list; e != nullptr; e = e->Next)
        if (e->Posx == x && e->Posy == y)
            return e;
    return nullptr;
}

// Turns {0, 2, 3} into "(0,2 d3)", so a failed comparison prints the whole list. An empty list
// gives an empty string.
std::string Describe(const std::vector<Cell> &cells)
{
    std::string s;
    for (const Cell &c : cells)
        s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + " d" +
             std::to_string(c.downcon) + ")";
    return s;
}

class Lists : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ClearCircuit();
        NeutralRow = 7;
        // Starts as saved, so a test that finds 0 later knows an edit cleared it.
        CircuitSaved = 1;
    }
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
    }
};

// A step stores an element at (x, y), or with wire set, gives the element there a
// vertical wire down to row d as the wiring mode would.
struct Step {
    int16_t x, y;
    // Read only when wire is set; Put leaves it 0.
    uint16_t d;
    bool wire;
};
Step Put(int16_t x, int16_t y)
{
    return {x, y, 0, false};
}
Step Wire(int16_t x, int16_t y, uint16_t d)
{
    return {x, y, d, true};
}

// The steps run in order on an empty list; want is the whole list afterwards, in list order.
struct StoreCase {
    std::vector<Step> steps;
    std::vector<Cell> want;
    const char *why;
};

// clang-format off
const StoreCase StoreCases[] = {
    {{Put(3, 2)}, {{3, 2, 0}}, "the first element has Downcon 0 whatever its column"},
    {{Put(0, 0), Put(0, 1)}, {{0, 0, 1}, {0, 1, 0}}, "append directly under the last"},
    {{Put(0, 0), Put(0, 2)}, {{0, 0, 0}, {0, 2, 0}}, "append with a gap: no wire"},
    {{Put(0, 7), Put(1, 0)}, {{0, 7, 0}, {1, 0, 0}}, "append in a new column"},
    {{Put(0, 3), Put(0, 2)}, {{0, 2, 3}, {0, 3, 0}}, "prepend directly above the first"},
    {{Put(1, 0), Put(0, 1)}, {{0, 1, 0}, {1, 0, 0}}, "prepend in an earlier column"},
    {{Put(0, 0), Put(1, 0), Wire(0, 0, 5), Put(0, 3)},
     {{0, 0, 3}, {0, 3, 5}, {1, 0, 0}},
     "an element put into the wire of the one above splits it"},
    {{Put(0, 0), Put(1, 0), Wire(0, 0, 5), Put(0, 1)},
     {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
     "directly under an element with a longer wire: the lower part is left"},
    {{Put(0, 0), Put(2, 0), Wire(0, 0, 5), Put(1, 3)},
     {{0, 0, 5}, {1, 3, 0}, {2, 0, 0}},
     "the wire of another column is not split"},
    {{Put(0, 7), Put(2, 0), Wire(0, 7, 9), Put(1, 2)},
     {{0, 7, 0}, {1, 2, 0}, {2, 0, 0}},
     "a predecessor on the neutral row loses its Downcon"},
    {{Put(0, 0), Put(0, 4), Put(0, 2), Put(0, 3), Put(0, 1)},
     {{0, 0, 1}, {0, 1, 0}, {0, 2, 3}, {0, 3, 0}, {0, 4, 0}},
     "inserts keep (column, row) order; only the predecessor's wire is mended"},
};
// clang-format on

using StoreElementOrder = WithCases<Lists, StoreCase>;

// Take Put(0, 0), Put(1, 0), Wire(0, 0, 5), Put(0, 3): the new element lands inside the wire from
// row 0 to row 5, so the upper one now ends at 3 and the new one carries on to 5.
TEST_P(StoreElementOrder, KeepsOrderAndMendsWires)
{
    const StoreCase &c = GetParam();
    for (const Step &s : c.steps) {
        // Writes Downcon directly, which gives StoreElement a longer wire to meet than storing
        // alone would make. The element must come from an earlier step.
        if (s.wire)
            ElementAt(s.x, s.y)->Downcon = s.d;
        else
            StoreElement("K1", s.x, s.y, 0, ContactNO);
    }
    EXPECT_EQ(Describe(Elements()), Describe(c.want)) << c.why;
    EXPECT_EQ(FirstElement, data_list) << c.why;
    // LastElement is kept apart from the links, so it is checked against a walk to the real end.
    // Each case stores at least one element, so the walk has a start.
    Element *last = data_list;
    while (last->Next != nullptr)
        last = last->Next;
    EXPECT_EQ(LastElement, last) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Lists, StoreElementOrder, ::testing::ValuesIn(StoreCases), NamedByWhy());

TEST_F(Lists, NewRecordsTakeTheirStartValues)
{
    StoreElement("ABCD", 0, 7, 120, PulseTimer);
    // Stored second but sorted first, as row 0 comes before row 7. The 99 is there to be ignored.
    StoreElement("K1", 0, 0, 99, ContactNC);
    EXPECT_EQ(CircuitSaved, 0);
    Element *t = ElementAt(0, 7);
    EXPECT_EQ(t->Name.len, 3);
    EXPECT_EQ(std::string(t->Name.ch, 3), "ABC");
    EXPECT_EQ(t->Kind, PulseTimer);
    EXPECT_EQ(t->OrigKind, PulseTimer);
    EXPECT_EQ(t->Delay, 120);
    EXPECT_EQ(t->TgtHour, TimerIdle);
    EXPECT_EQ(t->Idle, 1);
    EXPECT_EQ(t->nn, 1);
    Element *k = ElementAt(0, 0);
    EXPECT_EQ(k->Delay, 0) << "the time is stored only for timers";
    EXPECT_EQ(k->Driver, nullptr);
}

TEST_F(Lists, StoringIntoAnOccupiedCellReplacesInPlace)
{
    StoreElement("K1", 0, 0, 0, ContactNO);
    StoreElement("T1", 0, 3, 10, OnDelayTimer);
    StoreElement("K9", 1, 0, 0, ContactNO);
    Element *e = ElementAt(0, 0);
    // These values differ from the start values checked above, so the expectations below can tell
    // a field that was reset from one that was kept.
    e->Downcon = 3;
    e->Idle = 0;
    e->nn = 0;
    e->OnDone = 1;
    e->Driver = ElementAt(0, 3);
    Element *t = ElementAt(0, 3);
    t->TgtHour = 10;

    StoreElement("K2", 0, 0, 0, ContactNC);
    StoreElement("T2", 0, 3, 42, OffDelayTimer);
    EXPECT_EQ(ElementAt(0, 0), e) << "the record stays in its place";
    EXPECT_EQ(std::string(e->Name.ch, e->Name.len), "K2");
    EXPECT_EQ(e->Kind, ContactNC);
    EXPECT_EQ(e->OrigKind, ContactNC);
    EXPECT_EQ(e->Downcon, 3) << "the cell keeps its wire";
    EXPECT_EQ(e->Idle, 1);
    EXPECT_EQ(e->nn, 0) << "nn stays";
    EXPECT_EQ(e->OnDone, 0);
    EXPECT_EQ(e->Driver, nullptr);
    EXPECT_EQ(t->Delay, 42);
    EXPECT_EQ(t->TgtHour, TimerIdle);
    // Still three: neither store added a record beside the one it replaced.
    EXPECT_EQ(Elements().size(), 3u);
}

TEST_F(Lists, RemoveElementUnlinksAndKeepsTheRest)
{
    AddConnection(1, 0, 2, 0);
    Node *nodes = Node_list;
    StoreElement("K1", 0, 0, 0, ContactNO);
    // Storing K1 cleared the flag; setting it again makes the 0 below the work of RemoveElement.
    CircuitSaved = 1;
    RemoveElement(data_list, data_list);
    EXPECT_EQ(data_list, nullptr);
    EXPECT_EQ(FirstElement, nullptr);
    EXPECT_EQ(LastElement, nullptr);
    EXPECT_EQ(Node_list, nodes) << "nodes are not touched";
    EXPECT_EQ(CircuitSaved, 0);

    // Three rows directly under each other, so A gets Downcon 1 and B gets 2 as the next one is
    // appended.
    StoreElement("A", 0, 0, 0, ContactNO);
    StoreElement("B", 0, 1, 0, ContactNO);
    StoreElement("C", 0, 2, 0, ContactNO);
    RemoveElement(data_list, data_list); // the head
    EXPECT_EQ(Describe(Elements()), Describe({{0, 1, 2}, {0, 2, 0}}));
    EXPECT_EQ(FirstElement, data_list);
    RemoveElement(LastElement, data_list); // the last
    EXPECT_EQ(Describe(Elements()), Describe({{0, 1, 2}})) << "Downcon naming it is kept";
    EXPECT_EQ(LastElement, data_list);

    StoreElement("D", 1, 0, 0, ContactNO);
    StoreElement("E", 2, 0, 0, ContactNO);
    // Taken before the removal, since unlinking a middle element must leave the end pointer alone.
    Element *last = LastElement;
    RemoveElement(ElementAt(1, 0), data_list); // between two others
    EXPECT_EQ(Describe(Elements()), Describe({{0, 1, 2}, {2, 0, 0}}));
    EXPECT_EQ(FirstElement, data_list);
    EXPECT_EQ(LastElement, last);
}

struct Point {
    uint16_t x, y;
    // Stays -1 when the partner is not in the list, which no expected row matches.
    int partner; // index in the list of the node's partner
    bool operator==(const Point &) const = default;
};

// Collects all nodes first, because a partner may stand later in the list than the node that names
// it.
std::vector<Point> Nodes()
{
    std::vector<Node *> all;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        all.push_back(n);
    std::vector<Point> points;
    for (Node *n : all) {
        int p = -1;
        for (size_t i = 0; i < all.size(); i++)
            if (all[i] == n->Partner)
                p = int(i);
        points.push_back({n->x, n->y, p});
    }
    return points;
}

struct Conn {
    uint16_t x1, y1, x2, y2;
};

struct ConnectionCase {
    std::vector<Conn> conns;
    std::vector<Point> want;
    const char *why;
};

// clang-format off
const ConnectionCase ConnectionCases[] = {
    {{{3, 1, 1, 1}}, {{1, 1, 1}, {3, 1, 0}}, "the smaller end comes first"},
    {{{5, 5, 6, 6}, {1, 1, 2, 2}},
     {{1, 1, 1}, {2, 2, 0}, {5, 5, 3}, {6, 6, 2}},
     "both ends before every node become the first two"},
    {{{1, 0, 2, 0}, {1, 0, 3, 0}},
     {{1, 0, 2}, {1, 0, 3}, {2, 0, 0}, {3, 0, 1}},
     "equal coordinates keep the order they were added in"},
    {{{2, 0, 4, 0}, {1, 0, 3, 0}},
     {{1, 0, 2}, {2, 0, 3}, {3, 0, 0}, {4, 0, 1}},
     "ends that interleave with existing nodes"},
    {{{2, 3, 2, 1}, {2, 1, 2, 3}},
     {{2, 1, 2}, {2, 1, 3}, {2, 3, 0}, {2, 3, 1}},
     "one column: y decides, newer after older"},
};
// clang-format on

using AddConnectionOrder = WithCases<Lists, ConnectionCase>;

// Partner indexes tell equal nodes apart: after (1,0)-(2,0) and (1,0)-(3,0), the first node at
// (1,0) must lead to index 2 and the second to index 3.
TEST_P(AddConnectionOrder, KeepsNodeOrder)
{
    const ConnectionCase &c = GetParam();
    for (const Conn &k : c.conns)
        AddConnection(k.x1, k.y1, k.x2, k.y2);
    EXPECT_EQ(Nodes(), c.want) << c.why;
    for (Node *n = Node_list; n != nullptr; n = n->Next) {
        // A new node's downcon is its own row, where an element without a wire has 0.
        EXPECT_EQ(n->downcon, n->y) << c.why;
        EXPECT_EQ(n->Idle, 1) << c.why;
        EXPECT_EQ(n->nn, 1) << c.why;
    }
    EXPECT_EQ(CircuitSaved, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, AddConnectionOrder, ::testing::ValuesIn(ConnectionCases),
                         NamedByWhy());

TEST(KindsAndNames, SetsAndComparisons)
{
    for (int k = 0; k < 32; k++) {
        // The contacts are 0, 1, 2, 4 and 5, and the same numbers plus 8. Kinds such as 3 or 11
        // are neither contacts nor loads, while the timers 23 to 26 count as loads too.
        bool contact = k == 0 || k == 8 || k == 1 || k == 9 || k == 2 || k == 10 || k == 4 ||
                       k == 12 || k == 5 || k == 13;
        EXPECT_EQ(IsContactKind(k), contact) << k;
        EXPECT_EQ(IsTimerKind(k), k >= 23 && k <= 26) << k;
        EXPECT_EQ(IsLoadKind(k), k >= 16) << k;
    }
    PString3 a, b, c;
    SetName(&a, "K1");
    // Cut to three characters this becomes K12, which is why it equals c below.
    SetName(&b, "K12345");
    SetName(&c, "K12");
    EXPECT_EQ(b.len, 3);
    EXPECT_TRUE(SameName(b, c));
    EXPECT_FALSE(SameName(a, c)) << "a prefix is not the same name";
    SetName(&b, "");
    EXPECT_EQ(b.len, 0);
}

} // namespace
