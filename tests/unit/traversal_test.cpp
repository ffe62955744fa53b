// Traversal preparation: the scan order flags, the splitting of vertical wires, and
// the linking of contacts to their coils and timers.
#include <gtest/gtest.h>

#include <vector>

#include "circuit/circuit.h"
#include "circuit/record_pool.h"
#include "circuit/traversal.h"

namespace
{

// Checks how PrepareTraversal sets the nn flags and splits vertical wires over the merged elements
// and nodes, and how LinkContacts gives contacts their drivers. Each fixture test builds a small
// circuit with Put and AddNode, runs one of the two functions and reads the results through the
// returned pointers. The lists are shared globals, so SetUp and TearDown clear them, and the
// neutral row is 7 before anything is stored. Nodes have to be added in column, then row order,
// because AddNode does not sort.
class Traversal : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ClearCircuit();
        NeutralRow = 7;
    }
    void TearDown() override { ClearCircuit(); }

    // Elements in (column, row) order, with the wire they have before preparation.
    Element *Put(int16_t x, int16_t y, uint16_t downcon = 0, uint8_t kind = ContactNO,
                 const char *name = "K1")
    {
        StoreElement(name, x, y, 5, kind);
        // Downcon is the row where the wire ends, not its length, and 0 means no wire. It is set
        // after the store, so it replaces whatever the store left there.
        LastElement->Downcon = downcon;
        return LastElement;
    }
    // Nodes appended as they are given (already in list order); each is its own
    // partner, which preparation never looks at.
    Node *AddNode(uint16_t x, uint16_t y, uint16_t downcon)
    {
        Node *n = TakeNode();
        n->x = x;
        n->y = y;
        // A node without a wire carries its own row here, as in AddNode(1, 2, 2).
        n->downcon = downcon;
        n->Idle = 1;
        // Starts at 1, so a 0 read back later, as for n22, must have been written by the
        // preparation.
        n->nn = 1;
        n->Partner = n;
        // Walking the links instead of the nodes makes the empty list no special case. The new
        // node's Next is not set here, so it has to come from TakeNode as null or the list would
        // have no end.
        Node **link = &Node_list;
        while (*link != nullptr)
            link = &(*link)->Next;
        *link = n;
        return n;
    }
};

// A node at x = c + 1 stands in element column c, so the two positions cannot be compared
// directly. The last case guards the lower end: an x - 1 kept in 16 unsigned bits would wrap from
// 0 to 65535 and put the element first.
TEST(TraversalOrder, ColumnThenRowNodeFirstAtOnePoint)
{
    struct Case {
        int16_t ex, ey;
        uint16_t nx, ny;
        bool elementFirst;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {0, 5, 2, 0, true,  "node x 2 stands in column 1"},
        {1, 0, 1, 9, false, "node x 1 stands in column 0"},
        {1, 2, 2, 3, true,  "same column: the smaller row first"},
        {1, 3, 2, 2, false, "same column: the node is higher"},
        {1, 2, 2, 2, false, "at one point the node comes first"},
        {0, 0, 0, 0, false, "node x 0 stands left of column 0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Element e{};
        e.Posx = c.ex;
        e.Posy = c.ey;
        Node n{};
        n.x = c.nx;
        n.y = c.ny;
        EXPECT_EQ(ElementBeforeNode(&e, &n), c.elementFirst) << c.why;
        // The two tests must be exact opposites, also at one point, so that a merge never meets a
        // tie.
        EXPECT_EQ(NodeBeforeElement(&n, &e), !c.elementFirst) << c.why;
    }
}

// A flag tells the kind of the item that follows: 0 for a node, 1 for an element. Here a is
// followed by n, n by b, and b closes the round to a.
TEST_F(Traversal, FlagsFollowTheMergedOrder)
{
    Element *a = Put(0, 0);
    Element *b = Put(1, 0);
    Node *n = AddNode(1, 2, 2);
    PrepareTraversal();
    // Merged order: a, n, b; the last flag names the first item, an element.
    EXPECT_EQ(a->nn, 0);
    EXPECT_EQ(n->nn, 1);
    EXPECT_EQ(b->nn, 1);
}

TEST_F(Traversal, NodeAtAnElementsPointComesFirst)
{
    Element *e = Put(1, 2);
    Node *n = AddNode(2, 2, 2);
    PrepareTraversal();
    EXPECT_EQ(n->nn, 1) << "the element follows the node";
    EXPECT_EQ(e->nn, 0) << "the order starts again with the node";
}

TEST_F(Traversal, FlagsOverSeveralColumns)
{
    Element *e00 = Put(0, 0);
    Element *e01 = Put(0, 1);
    Element *e10 = Put(1, 0);
    Element *e23 = Put(2, 3);
    Node *n11 = AddNode(1, 1, 1);
    Node *n22 = AddNode(2, 2, 2);
    Node *n30 = AddNode(3, 0, 0);
    Node *n35 = AddNode(3, 5, 5);
    PrepareTraversal();
    // Merged: e00 n11 e01 e10 n22 n30 e23 n35, then round to e00.
    struct Item {
        // The flags are copied into the table, so it can be built only after PrepareTraversal has
        // run.
        uint8_t nn, want;
        const char *name;
    };
    // clang-format off
    const Item items[] = {
        {e00->nn, 0, "e00"},
        {n11->nn, 1, "n11"},
        {e01->nn, 1, "e01"},
        {e10->nn, 0, "e10"},
        {n22->nn, 0, "n22"},
        {n30->nn, 1, "n30"},
        {e23->nn, 0, "e23"},
        {n35->nn, 1, "n35"},
    };
    // clang-format on
    for (const Item &i : items)
        EXPECT_EQ(i.nn, i.want) << i.name;
}

TEST_F(Traversal, WithoutNodesEveryElementPointsToTheNext)
{
    Element *a = Put(0, 0);
    Element *b = Put(3, 1);
    // Cleared first, so that the 1s below are seen to be written even when the node list is empty.
    a->nn = b->nn = 0;
    PrepareTraversal();
    EXPECT_EQ(a->nn, 1);
    EXPECT_EQ(b->nn, 1);
    EXPECT_EQ(a->Downcon, 0);
}

// The wire from row 0 to row 3 passes the node at row 2. The element keeps 0 to 2 and the node
// takes the rest, 2 to 3.
TEST_F(Traversal, ElementWireEndsAtTheNodeOnIt)
{
    Element *e = Put(0, 0, 3);
    Node *n = AddNode(1, 2, 2);
    PrepareTraversal();
    EXPECT_EQ(e->Downcon, 2);
    EXPECT_EQ(n->downcon, 3);
}

TEST_F(Traversal, WireSplitsAtEveryNodeOnIt)
{
    Element *e = Put(0, 0, 6);
    // This element stands exactly where the wire ends, so nothing is left for it to carry on.
    Element *low = Put(0, 6);
    Node *n2 = AddNode(1, 2, 2);
    Node *n4 = AddNode(1, 4, 4);
    Node *other = AddNode(2, 3, 3);
    PrepareTraversal();
    EXPECT_EQ(e->Downcon, 2);
    EXPECT_EQ(n2->downcon, 4);
    EXPECT_EQ(n4->downcon, 6);
    EXPECT_EQ(low->Downcon, 0);
    EXPECT_EQ(other->downcon, 3) << "a node of another column gets nothing";
}

// The node's wire runs from row 1 to 5 and meets the element at row 3, which inherits the end row
// 5.
TEST_F(Traversal, NodeWireHandsOnToTheElementBelow)
{
    Put(0, 0);
    Node *n = AddNode(1, 1, 5);
    Element *below = Put(0, 3);
    PrepareTraversal();
    EXPECT_EQ(n->downcon, 3);
    EXPECT_EQ(below->Downcon, 5);
}

TEST_F(Traversal, TwoWireEndsAtOnePointShareTheLongerWire)
{
    // The element after them stands in a later column: both keep the wire.
    Put(0, 0);
    Put(1, 0);
    Node *a = AddNode(1, 2, 5);
    Node *b = AddNode(1, 2, 2);
    PrepareTraversal();
    EXPECT_EQ(a->downcon, 5);
    EXPECT_EQ(b->downcon, 5);
}

// Here an element stands below the pair in their own column. Row 6 is past the wire's end at 5, so
// it takes no wire, yet it changes the first node's result from 5 to 2.
TEST_F(Traversal, TwoWireEndsAtOnePointSplitAgainBeforeAnElementOfTheirColumn)
{
    Put(0, 0);
    Node *a = AddNode(1, 2, 5);
    Node *b = AddNode(1, 2, 2);
    Element *below = Put(0, 6);
    PrepareTraversal();
    EXPECT_EQ(a->downcon, 2) << "the first end hands the wire on to the second";
    EXPECT_EQ(b->downcon, 5);
    EXPECT_EQ(below->Downcon, 0);
}

// Rows 2 and 3 both lie inside the wire from 1 to 4, so only the column keeps first and e from
// taking a part of it.
TEST_F(Traversal, NodeWireNeverPassesToTheNextColumn)
{
    Put(0, 0);
    Node *last = AddNode(1, 1, 4);  // the last node of column 0, with a wire
    Node *first = AddNode(2, 2, 2); // the first node of column 1
    Element *e = Put(1, 3);
    PrepareTraversal();
    EXPECT_EQ(last->downcon, 4);
    EXPECT_EQ(first->downcon, 2);
    EXPECT_EQ(e->Downcon, 0);
}

TEST_F(Traversal, NodeWireSplitsAtTheNextNodeOfItsColumn)
{
    Put(0, 0);
    Node *top = AddNode(1, 1, 5);
    Node *mid = AddNode(1, 3, 3);
    Put(0, 6);
    PrepareTraversal();
    EXPECT_EQ(top->downcon, 3);
    EXPECT_EQ(mid->downcon, 5);
}

TEST_F(Traversal, LinkContactsRewritesTimerContactsAndFindsDrivers)
{
    Element *nc = Put(0, 0, 0, ContactNC, "P");
    Element *no = Put(0, 1, 0, ContactNO, "I");
    Element *plain = Put(0, 2, 0, ContactNO, "K");
    Element *onDelay = Put(0, 3, 0, OnDelayContactNC, "T");
    Element *lonely = Put(0, 4, 0, ContactNO, "Z");
    // Downcon 9 is there to be cleared: the coil stands on row 7, the neutral row.
    Element *coil1 = Put(1, 7, 9, Coil, "K");
    Put(2, 7, 0, CoilLinked, "K");
    Element *pulse = Put(3, 7, 0, PulseTimer, "P");
    Element *interval = Put(4, 7, 0, IntervalTimer, "I");
    Put(5, 7, 0, PulseTimer, "I"); // a later timer of the name changes nothing more
    Element *onTimer = Put(6, 7, 0, OnDelayTimer, "T");
    // A driver left from before must be replaced by null when nothing named Z can drive the
    // contact.
    lonely->Driver = coil1;
    LinkContacts();

    struct Case {
        Element *contact;
        uint8_t kind;
        Element *driver;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {nc,      PulseContactNC,    pulse,    "8 named like a pulse timer becomes 13"},
        {no,      IntervalContactNO, interval, "0 named like an interval timer becomes 4"},
        {plain,   ContactNO,         coil1,    "the first of two coils drives"},
        {onDelay, OnDelayContactNC,  onTimer,  "timed contacts find their timer kind"},
        {lonely,  ContactNO,         nullptr,  "no element of its target kinds: no driver"},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(c.contact->OrigKind, c.kind) << c.why;
        EXPECT_EQ(c.contact->Driver, c.driver) << c.why;
    }
    EXPECT_EQ(coil1->Downcon, 0) << "elements on the neutral row lose their Downcon";
}

} // namespace
