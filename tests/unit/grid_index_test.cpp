// grid_index_test.cpp: the index of the lists' columns against a walk of the lists from
// their heads, after every step of random edits, undos, redos and changes between edits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/grid_index.h"
#include "circuit/history.h"

namespace
{

// What a walk from the head finds: the last record before the point, the first from the
// column on.
Element *WalkElementBefore(int column, int row)
{
    Element *found = nullptr;
    for (Element *e = data_list; e && (e->Posx < column || (e->Posx == column && e->Posy < row));
         e = e->Next)
        found = e;
    return found;
}

Element *WalkElementFrom(int column)
{
    Element *e = data_list;
    while (e && e->Posx < column)
        e = e->Next;
    return e;
}

Node *WalkNodeBefore(int x, int y)
{
    Node *found = nullptr;
    for (Node *n = Node_list; n && (n->x < x || (n->x == x && n->y < y)); n = n->Next)
        found = n;
    return found;
}

Node *WalkNodeFrom(int x)
{
    Node *n = Node_list;
    while (n && n->x < x)
        n = n->Next;
    return n;
}

// The grid the edits use, with a column on either side of it.
enum { Left = -3, Right = 12, NodeRight = 14, Bottom = 11 };

std::string CompareWithWalk()
{
    for (int c = Left - 1; c <= Right + 1; c++) {
        if (ElementFrom(c) != WalkElementFrom(c))
            return "ElementFrom(" + std::to_string(c) + ")";
        for (int r = -1; r <= Bottom + 1; r++)
            if (ElementBefore(c, r) != WalkElementBefore(c, r))
                return "ElementBefore(" + std::to_string(c) + "," + std::to_string(r) + ")";
    }
    for (int x = 0; x <= NodeRight + 1; x++) {
        if (NodeFrom(x) != WalkNodeFrom(x))
            return "NodeFrom(" + std::to_string(x) + ")";
        for (int y = 0; y <= Bottom + 2; y++)
            if (NodeBefore(x, y) != WalkNodeBefore(x, y))
                return "NodeBefore(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    return "";
}

template <typename R> R *NthRecord(R *head, int k)
{
    R *r = head;
    while (k-- > 0 && r->Next)
        r = r->Next;
    return r;
}

int Count(const Element *e)
{
    int k = 0;
    for (; e; e = e->Next)
        k++;
    return k;
}

// One random change of the lists, as an edit or between edits.
void RandomChange(std::mt19937 *rng)
{
    auto pick = [rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng); };
    switch (pick(0, 6)) {
    case 0:
    case 1: { // an element placed, often over one that stands there
        bool load = pick(0, 3) == 0;
        int row = load ? NeutralRow : pick(0, NeutralRow - 1);
        StoreElement("K", int16_t(pick(Left, Right)), int16_t(row), 5,
                     load ? uint8_t(Coil) : uint8_t(ContactNO));
        break;
    }
    case 2: // one deleted
        if (data_list) {
            int k = pick(0, Count(data_list) - 1);
            Element *pred = k == 0 ? data_list : NthRecord(data_list, k - 1);
            RemoveElement(k == 0 ? data_list : pred->Next, pred);
        }
        break;
    case 3:
    case 4: { // a wire, often at points that already hold nodes
        int x = pick(0, NodeRight), y = pick(0, NeutralRow);
        AddConnection(uint16_t(x), uint16_t(y), uint16_t(pick(0, NodeRight)),
                      uint16_t(pick(0, 1) ? y : pick(0, NeutralRow)));
        break;
    }
    case 5: // one taken away
        if (Node_list) {
            int k = 0;
            for (Node *n = Node_list; n; n = n->Next)
                k++;
            RemoveConnection(NthRecord(Node_list, pick(0, k - 1)));
        }
        break;
    case 6: // the neutral rail down a row, with the loads on it
        if (NeutralRow < Bottom) {
            uint16_t old = NeutralRow;
            SetNeutralRow(uint16_t(old + 1));
            for (Element *e = data_list; e; e = e->Next)
                if (e->Posy == old)
                    SetElementRow(e, int16_t(old + 1));
        }
        break;
    }
}

TEST(GridIndex, AgreesWithAWalkThroughEditsUndoAndRedo)
{
    for (unsigned seed = 1; seed <= 12; seed++) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        ClearCircuit();
        NeutralRow = 7;
        StartHistory();
        for (int step = 0; step < 400; step++) {
            int what = pick(0, 9);
            if (what < 5) {
                BeginEdit();
                for (int k = pick(1, 3); k > 0; k--)
                    RandomChange(&rng);
                RecordEdit();
            } else if (what < 7) {
                UndoStep();
            } else if (what < 9) {
                RedoStep();
            } else if (data_list) {
                // Fields a run or Refresh sets between edits, beside the history's steps.
                SetElementScan(NthRecord(data_list, pick(0, Count(data_list) - 1)),
                               uint8_t(pick(0, 1)));
            }
            std::string wrong = CompareWithWalk();
            ASSERT_EQ(wrong, "") << "seed " << seed << ", step " << step;
        }
    }
    ClearCircuit();
    NeutralRow = 7;
    StartHistory();
}

// Built afresh after the lists were released whole, and kept through edits made while
// it was not yet built.
TEST(GridIndex, BuiltAgainAfterTheListsWereReleased)
{
    ClearCircuit();
    NeutralRow = 7;
    StartHistory();
    StoreElement("A", 2, 1, 0, ContactNO);
    AddConnection(3, 1, 5, 1);
    ASSERT_EQ(ElementFrom(0), data_list);
    ClearCircuit();
    EXPECT_EQ(ElementFrom(0), nullptr);
    EXPECT_EQ(NodeFrom(0), nullptr);
    StoreElement("B", 4, 2, 0, ContactNO);
    StoreElement("C", 1, 2, 0, ContactNO);
    AddConnection(6, 2, 2, 2);
    EXPECT_EQ(CompareWithWalk(), "");
    EXPECT_EQ(ElementBefore(4, 2), data_list);
    EXPECT_EQ(NodeBefore(6, 2), Node_list);
    ClearCircuit();
    StartHistory();
}

// Asked while it is not built, near a list's head and far from it, about columns with
// records, between them and past them: the same records as a walk.
TEST(GridIndex, AnsweredBeforeItIsBuiltAsAWalkAnswers)
{
    ClearCircuit();
    NeutralRow = 7;
    StartHistory();
    enum { Columns = 3000 };
    for (int c = 0; c < Columns; c++) {
        StoreElement("K", int16_t(2 * c), 1, 0, ContactNO);
        StoreElement("K", int16_t(2 * c), 3, 0, ContactNO);
        AddConnection(uint16_t(2 * c + 1), 1, uint16_t(2 * c + 2), 1);
    }
    const int columns[] = {-40000,
                           -1,
                           0,
                           1,
                           2,
                           5,
                           511,
                           512,
                           513,
                           1023,
                           2000,
                           2 * Columns - 2,
                           2 * Columns - 1,
                           2 * Columns,
                           2 * Columns + 1,
                           40000,
                           65535,
                           70000};
    for (int c : columns) {
        DropGridIndex();
        EXPECT_EQ(ElementFrom(c), WalkElementFrom(c)) << "ElementFrom(" << c << ")";
        DropGridIndex();
        EXPECT_EQ(NodeFrom(c), WalkNodeFrom(c)) << "NodeFrom(" << c << ")";
    }
    // Asked near the head first, then edited and asked everywhere.
    DropGridIndex();
    ASSERT_EQ(ElementFrom(0), data_list);
    StoreElement("K", 1, 2, 0, ContactNO);
    RemoveConnection(Node_list);
    for (int c : columns) {
        EXPECT_EQ(ElementFrom(c), WalkElementFrom(c)) << "ElementFrom(" << c << ") after edits";
        EXPECT_EQ(NodeFrom(c), WalkNodeFrom(c)) << "NodeFrom(" << c << ") after edits";
        EXPECT_EQ(ElementBefore(c, 2), WalkElementBefore(c, 2)) << "ElementBefore(" << c << ")";
        EXPECT_EQ(NodeBefore(c, 1), WalkNodeBefore(c, 1)) << "NodeBefore(" << c << ")";
    }
    ClearCircuit();
    StartHistory();
}

} // namespace
