// history_test.cpp: undo and redo through the edits the placement and wiring modes and
// the neutral-rail shift make themselves, compared with the lists after each edit.
#include "case_table.h"
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/history.h"
#include "circuit/neutral_shift.h"
#include "circuit/placement.h"
#include "circuit/wiring.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"

namespace
{

// Every field an edit sets, the links as positions, and the list ends. Not the scan
// flags nn: the redraw after undo and redo derives them afresh, as Refresh does.
std::string Lists()
{
    std::ostringstream o;
    o << "neutral " << NeutralRow << "\n";
    const Element *last = nullptr;
    for (const Element *e = data_list; e != nullptr; last = e, e = e->Next) {
        o << "element " << std::string(e->Name.ch, e->Name.len) << " " << e->Posx << "," << e->Posy
          << " kind " << int(e->Kind) << "/" << int(e->OrigKind) << " Downcon " << e->Downcon
          << " Upcon " << e->Upcon << " Idle " << int(e->Idle);
        if (IsTimerKind(e->OrigKind))
            o << " Delay " << e->Delay << " TgtHour " << int(e->TgtHour);
        o << "\n";
    }
    if (FirstElement != data_list || LastElement != last)
        o << "list ends out of step\n";
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        o << "node " << n->x << "," << n->y << " partner " << n->Partner->x << "," << n->Partner->y
          << " downcon " << n->downcon;
        if (n->Partner->Partner != n)
            o << " (not its partner's partner)";
        o << "\n";
    }
    return o.str();
}

// ---- the edits, as the modes run them -----------------------------------------------
void PointAt(int x, int y)
{
    FeedMouse(x, y, 0);
    MouseX = uint16_t(x);
    MouseY = uint16_t(y);
}

// Placement keeps a block of its mode for the framed cell: its edit, without the mode.
void Put(int c, int r, uint8_t kind, const char *name, int16_t time = 1)
{
    CircuitState before = TakeCircuitState();
    StoreElement(name, int16_t(c), int16_t(r), time, kind);
    RecordEdit(std::move(before));
}

void Delete(int c, int r)
{
    PointAt(110 + 70 * c, 45 + 36 * r);
    DeleteElementAt();
}

void PutCursorAt(int i, int j)
{
    getimage(35 + 70 * i, 26 + 36 * j, 45 + 70 * i, 36 + 36 * j, WiringScratch);
    putimage(35 + 70 * i, 26 + 36 * j, CurrentToolImage, OR_PUT);
}

void Wire(int a, int b, int c, int d)
{
    PutCursorAt(c, d);
    ConnectNodes(a, b, c, d);
}

void Unwire(int a, int b, int c, int d)
{
    PutCursorAt(c, d);
    DisconnectNodes(a, b, c, d);
}

void Shift(int rows)
{
    for (char k : std::to_string(rows))
        FeedKey(uint8_t(k));
    FeedKey(13);
    ShiftNeutral();
    PointAt(630, 345);
}

class History : public ::testing::Test
{
  protected:
    void *tool = nullptr;
    void SetUp() override
    {
        TestCircuitAtRest();
        TestHostReset();
        if (WiringScratch == nullptr)
            WiringScratch = TakeImageBlock(11, 11); // as start-up takes it
        tool = CurrentToolImage;
        CurrentToolImage = WiringToolImage; // the node cursor; placement draws it too
        CircuitSaved = 1;
        StartHistory();
    }
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
        ViewColumnPage = ViewRowPage = 0;
        CircuitSaved = 1;
        StartHistory();
        CurrentToolImage = tool;
    }
};

using Edit = void (*)();

struct EditCase {
    const char *why;
    std::vector<Edit> edits;
};

// clang-format off
const EditCase EditCases[] = {
    {"place, replace with a timer, delete",
     {[] { Put(0, 0, ContactNO, "K1"); }, [] { Put(0, 0, OnDelayContactNC, "T1"); },
      [] { Put(1, 0, OnDelayTimer, "T1", 25); }, [] { Put(1, 0, Coil, "K9"); },
      [] { Delete(0, 0); }}},
    {"wire on a row, an L drawn right to left, remove a wire",
     {[] { Put(0, 0, ContactNO, "A"); }, [] { Put(2, 1, ContactNC, "B"); },
      [] { Wire(1, 0, 2, 0); }, [] { Wire(3, 0, 2, 1); }, [] { Unwire(1, 0, 2, 0); }}},
    {"vertical wires and elements put between their ends",
     {[] { Put(0, 0, ContactNO, "A"); }, [] { Put(0, 3, ContactNO, "B"); },
      [] { Wire(1, 1, 1, 3); }, [] { Put(0, 2, ContactNO, "C"); },
      [] { Put(0, 1, PushButtonNO, "P"); }}},
    {"loads shifted down with the wires to them",
     {[] { Put(0, 7, Coil, "K1"); }, [] { Put(0, 5, ContactNO, "S"); },
      [] { Wire(1, 6, 1, 7); }, [] { Shift(3); }, [] { Put(0, 0, ContactNO, "T"); },
      [] { Shift(20); }}},
};
// clang-format on

using EveryEdit = WithCases<History, EditCase>;

TEST_P(EveryEdit, UndoesToTheCircuitBeforeItAndRedoesToTheOneAfter)
{
    const EditCase &c = GetParam();
    std::vector<std::string> after = {Lists()};
    for (Edit edit : c.edits) {
        edit();
        after.push_back(Lists());
        ASSERT_NE(after.back(), after[after.size() - 2]) << c.why << ": an edit changed nothing";
    }
    ViewRowPage = 0;
    for (size_t k = after.size() - 1; k > 0; k--) {
        UndoCommand();
        EXPECT_EQ(Lists(), after[k - 1]) << c.why << ": undo of edit " << k;
    }
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1) << c.why << ": nothing left to undo";
    EXPECT_EQ(Lists(), after[0]) << c.why;
    for (size_t k = 1; k < after.size(); k++) {
        RedoCommand();
        EXPECT_EQ(Lists(), after[k]) << c.why << ": redo of edit " << k;
    }
    RedoCommand();
    EXPECT_EQ(TestBeeps, beeps + 2) << c.why << ": nothing left to redo";
    EXPECT_EQ(Lists(), after.back()) << c.why;
}

INSTANTIATE_TEST_SUITE_P(History, EveryEdit, ::testing::ValuesIn(EditCases), NamedByWhy());

TEST_F(History, ANewEditDropsWhatCouldBeRedone)
{
    Put(0, 0, ContactNO, "A");
    Put(1, 0, ContactNO, "B");
    UndoCommand();
    Put(2, 0, ContactNC, "C");
    std::string now = Lists();
    long beeps = TestBeeps;
    RedoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1);
    EXPECT_EQ(Lists(), now);
    UndoCommand();
    UndoCommand();
    EXPECT_EQ(data_list, nullptr);
}

TEST_F(History, AnActionThatChangesNothingIsNoEdit)
{
    Put(0, 0, ContactNO, "A");
    Put(0, 0, ContactNO, "A"); // the same element over itself
    UndoCommand();
    EXPECT_EQ(data_list, nullptr);
}

TEST_F(History, CircuitSavedFollowsTheSavedCircuit)
{
    Put(0, 0, ContactNO, "A");
    CircuitSaved = 1; // as Save sets it
    CircuitWasSaved();
    Put(1, 0, ContactNO, "B");
    EXPECT_EQ(CircuitSaved, 0);
    UndoCommand();
    EXPECT_EQ(CircuitSaved, 1);
    UndoCommand();
    EXPECT_EQ(CircuitSaved, 0);
    RedoCommand();
    EXPECT_EQ(CircuitSaved, 1);
    RedoCommand();
    EXPECT_EQ(CircuitSaved, 0);
}

TEST_F(History, StartingAnewForgetsTheEdits)
{
    Put(0, 0, ContactNO, "A");
    StartHistory();
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1);
    EXPECT_NE(data_list, nullptr);
}

TEST_F(History, OnlyTheNewestHundredEditsUndo)
{
    for (int k = 0; k <= HistorySteps; k++)
        Put(k % 8, 0, ContactNO, std::to_string(k).c_str());
    for (int k = 0; k < HistorySteps; k++)
        UndoCommand();
    long beeps = TestBeeps;
    EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), "0");
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1);
}

// A huge circuit: the held states stay within their memory, so fewer edits undo, but
// the newest one always does.
TEST_F(History, HeldCircuitsStayWithinTheirMemory)
{
    // In list order, so that each one is stored at the end.
    const size_t records = HistoryBytes / sizeof(ElementState) / 2 + 1; // half the bytes
    for (size_t k = 0; k < records; k++)
        StoreElement("K", int16_t(k / 4096), int16_t(k % 4096), 0, ContactNO);
    StartHistory();
    for (int k = 0; k < 3; k++)
        Put(8000 + k, 0, ContactNO, "N");
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps) << "the newest edit undoes";
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1) << "the older ones are gone";
}

} // namespace
