// history_test.cpp: undo and redo through the edits the placement and wiring modes and
// the neutral-rail shift make themselves, compared with the lists and the saved files
// after each edit.
#include "case_table.h"
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "circuit/history.h"
#include "circuit/list_changes.h"
#include "circuit/record_pool.h"
#include "editor/neutral_shift.h"
#include "editor/placement.h"
#include "editor/undo_commands.h"
#include "editor/view.h"
#include "editor/wiring.h"
#include "files/circuit_file.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/run.h"
#include "sim/verification.h"
#include "test_files.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"

namespace
{

// Each record by the order it was first seen in: the same record keeps its number, an
// equal one made afresh gets another.
std::map<const void *, int> RecordNumbers;

int RecordNumber(const void *record)
{
    return RecordNumbers.emplace(record, int(RecordNumbers.size())).first->second;
}

// Every field an edit sets, the scan flags, the records themselves, the links as the
// records they lead to, and the list ends.
std::string Lists()
{
    std::ostringstream o;
    o << "neutral " << NeutralRow << "\n";
    const Element *last = nullptr;
    for (const Element *e = data_list; e != nullptr; last = e, e = e->Next) {
        o << "element #" << RecordNumber(e) << " " << std::string(e->Name.ch, e->Name.len) << " "
          << e->Posx << "," << e->Posy << " kind " << int(e->Kind) << "/" << int(e->OrigKind)
          << " Downcon " << e->Downcon << " Upcon " << e->Upcon << " Idle " << int(e->Idle)
          << " nn " << int(e->nn);
        if (IsTimerKind(e->OrigKind))
            o << " Delay " << e->Delay << " TgtHour " << int(e->TgtHour);
        o << "\n";
    }
    if (FirstElement != data_list || LastElement != last)
        o << "list ends out of step\n";
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        o << "node #" << RecordNumber(n) << " " << n->x << "," << n->y << " partner #"
          << RecordNumber(n->Partner) << " downcon " << n->downcon << " nn " << int(n->nn);
        if (n->Partner->Partner != n)
            o << " (not its partner's partner)";
        o << "\n";
    }
    return o.str();
}

// The two files a Save writes; none for an empty circuit, which Save refuses.
struct Saved {
    Bytes cir, ndt;
};

Saved Save()
{
    if (data_list == nullptr)
        return {};
    EXPECT_TRUE(WriteCircuit("u"));
    return {ReadBytes("u.cir"), ReadBytes("u.ndt")};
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
    BeginEdit();
    StoreElement(name, int16_t(c), int16_t(r), time, kind);
    RecordEdit();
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

// A run that ends at once: it prepares the lists as every run does, and leaves them so.
void RunAndStop()
{
    FeedKey('q');
    SimRequested = true;
    RunSimulation();
    PointAt(630, 345);
}

class History : public ::testing::Test
{
  protected:
    void *tool = nullptr;
    TestDirectory where;
    void SetUp() override
    {
        ASSERT_TRUE(EnterTestDirectory(&where));
        TestCircuitAtRest();
        TestHostReset();
        if (WiringScratch == nullptr)
            WiringScratch = TakeImageBlock(11, 11); // as start-up takes it
        tool = CurrentToolImage;
        CurrentToolImage = WiringToolImage; // the node cursor; placement draws it too
        CircuitSaved = 1;
        StartHistory();
        RecordNumbers.clear();
        // A verification list left by another test would stop a run with its message.
        VerifyActive = VerifyOk = false;
        for (VerifyEntry &v : VerifyList)
            v = {};
    }
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
        ViewColumnPage = ViewRowPage = 0;
        CircuitSaved = 1;
        StartHistory();
        CurrentToolImage = tool;
        LeaveTestDirectory(&where);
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
    // A Refresh would split B's wire at the node: B's Downcon 1, the node's downcon 4.
    {"an element holding a vertical wire that starts at a node, deleted",
     {[] { Put(0, 0, ContactNO, "A"); }, [] { Put(1, 0, ContactNO, "B"); },
      [] { Wire(1, 1, 2, 1); }, [] { Wire(2, 1, 2, 4); }, [] { Delete(1, 0); }}},
    {"edits each followed by a Refresh, which splits wires at the nodes on them",
     {[] { Put(0, 0, ContactNO, "A"); Refresh(); }, [] { Put(0, 7, Coil, "K1"); Refresh(); },
      [] { Wire(1, 3, 2, 3); Refresh(); }, [] { Wire(1, 1, 1, 7); Refresh(); },
      [] { Put(0, 5, ContactNC, "C"); Refresh(); }, [] { Delete(0, 5); Refresh(); }}},
    {"a timer's time alone changed, and the neutral row alone moved",
     {[] { Put(1, 0, OnDelayTimer, "T1", 25); }, [] { Put(1, 0, OnDelayTimer, "T1", 30); },
      [] { Shift(3); }, [] { Put(1, 0, OnDelayTimer, "T1", 9876); }, [] { Shift(1); }}},
    {"edits each followed by a run, which makes a plain contact the interval timer's",
     {[] { Put(1, 7, IntervalTimer, "T1", 5); RunAndStop(); },
      [] { Put(1, 0, ContactNO, "T1"); RunAndStop(); },
      [] { Wire(2, 3, 3, 3); RunAndStop(); }, [] { Put(1, 0, ContactNC, "T1"); RunAndStop(); }}},
};
// clang-format on

using EveryEdit = WithCases<History, EditCase>;

// Each circuit saved after each edit; a Save changes the lists too (the loads' wires).
TEST_P(EveryEdit, UndoesToTheCircuitBeforeItAndRedoesToTheOneAfter)
{
    const EditCase &c = GetParam();
    std::vector<std::string> after = {Lists()};
    std::vector<Saved> saved = {Save()};
    for (Edit edit : c.edits) {
        edit();
        saved.push_back(Save());
        after.push_back(Lists());
        ASSERT_NE(after.back(), after[after.size() - 2]) << c.why << ": an edit changed nothing";
    }
    ViewRowPage = 0;
    for (size_t k = after.size() - 1; k > 0; k--) {
        UndoCommand();
        EXPECT_EQ(Lists(), after[k - 1]) << c.why << ": undo of edit " << k;
        Saved now = Save();
        EXPECT_EQ(now.cir, saved[k - 1].cir) << c.why << ": element file after undo of edit " << k;
        EXPECT_EQ(now.ndt, saved[k - 1].ndt) << c.why << ": node file after undo of edit " << k;
    }
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1) << c.why << ": nothing left to undo";
    EXPECT_EQ(Lists(), after[0]) << c.why;
    for (size_t k = 1; k < after.size(); k++) {
        RedoCommand();
        EXPECT_EQ(Lists(), after[k]) << c.why << ": redo of edit " << k;
        Saved now = Save();
        EXPECT_EQ(now.cir, saved[k].cir) << c.why << ": element file after redo of edit " << k;
        EXPECT_EQ(now.ndt, saved[k].ndt) << c.why << ": node file after redo of edit " << k;
    }
    RedoCommand();
    EXPECT_EQ(TestBeeps, beeps + 2) << c.why << ": nothing left to redo";
    EXPECT_EQ(Lists(), after.back()) << c.why;
}

INSTANTIATE_TEST_SUITE_P(History, EveryEdit, ::testing::ValuesIn(EditCases), NamedByWhy());

// The view of the issue's delete: undo draws the lists as they are, and changes nothing.
TEST_F(History, TheDeletedElementComesBackWithItsOwnWire)
{
    Put(0, 0, ContactNO, "A");
    Put(1, 0, ContactNO, "B");
    Wire(1, 1, 2, 1);
    Wire(2, 1, 2, 4);
    Delete(1, 0);
    UndoCommand();
    ASSERT_NE(data_list->Next, nullptr);
    EXPECT_EQ(data_list->Next->Downcon, 4);
    EXPECT_EQ(Node_list->Next->downcon, 1);
    EXPECT_EQ(getpixel(180, 120), WHITE) << "B's wire is drawn down to node row 4";
}

// A run between an undo and a redo changes a record that the step to redo does not
// touch: the redo still gives the lists after the edit, and undo the lists after the run.
TEST_F(History, ChangesBetweenUndoAndRedoRunWithTheStepsBesideThem)
{
    Put(0, 0, ContactNO, "A");
    Put(0, 7, Coil, "K1");
    Put(2, 0, ContactNO, "T1");
    Put(2, 7, IntervalTimer, "T1", 5);
    Wire(1, 3, 2, 3);
    std::string wired = Lists();
    Wire(1, 1, 1, 7); // A's wire down to the coil, past the node at row 3
    std::string lengthened = Lists();
    UndoCommand();
    EXPECT_EQ(Lists(), wired);
    Put(0, 0, ContactNO, "A"); // nothing changes: no step, the redo stays
    RunAndStop();              // the contact T1 becomes the interval timer's
    std::string ran = Lists();
    ASSERT_NE(ran, wired);
    RedoCommand();
    EXPECT_EQ(Lists(), lengthened);
    UndoCommand();
    EXPECT_EQ(Lists(), ran);
    for (int k = 0; k < 5; k++)
        UndoCommand();
    EXPECT_EQ(data_list, nullptr);
    for (int k = 0; k < 5; k++)
        RedoCommand();
    EXPECT_EQ(Lists(), ran);
    RedoCommand();
    EXPECT_EQ(Lists(), lengthened);
}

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
    EXPECT_EQ(CircuitSaved, 1) << "back at the saved circuit: nothing to ask";
    UndoCommand();
    EXPECT_EQ(CircuitSaved, 0);
    RedoCommand();
    EXPECT_EQ(CircuitSaved, 1);
    RedoCommand();
    EXPECT_EQ(CircuitSaved, 0);
}

// Edits that leave every record's place, kind and links as they were.
TEST_F(History, ATimersTimeOrTheNeutralRowAloneLeavesTheCircuitUnsaved)
{
    struct Case {
        void (*edit)();
        const char *why;
    };
    const Case cases[] = {
        {[] { Put(1, 0, OnDelayTimer, "T1", 30); }, "the timer's time"},
        {[] { Shift(3); }, "the neutral row"},
    };
    for (const Case &c : cases) {
        ClearCircuit();
        NeutralRow = 7;
        Put(1, 0, OnDelayTimer, "T1", 25);
        CircuitSaved = 1;
        CircuitWasSaved();
        c.edit();
        EXPECT_EQ(CircuitSaved, 0) << c.why;
        UndoCommand();
        EXPECT_EQ(CircuitSaved, 1) << c.why << ": undone to the saved circuit";
        ASSERT_NE(data_list, nullptr) << c.why << ": the timer is undone too";
        EXPECT_EQ(data_list->Delay, 25) << c.why;
        EXPECT_EQ(NeutralRow, 7) << c.why;
        RedoCommand();
        EXPECT_EQ(CircuitSaved, 0) << c.why << ": redone";
    }
}

TEST_F(History, AnEditThatChangesNothingKeepsTheCircuitSaved)
{
    Put(0, 0, ContactNO, "A");
    CircuitSaved = 1;
    CircuitWasSaved();
    Put(0, 0, ContactNO, "A");
    EXPECT_EQ(CircuitSaved, 1);
}

// Not compared: the saved circuit can no longer be reached by redo.
TEST_F(History, ANewEditAfterUndoingPastTheSavedCircuitLeavesItUnsaved)
{
    Put(0, 0, ContactNO, "A");
    CircuitSaved = 1;
    CircuitWasSaved();
    std::string saved = Lists();
    UndoCommand();
    Put(0, 0, ContactNO, "A"); // the saved circuit again, as a new record
    EXPECT_EQ(CircuitSaved, 0);
    UndoCommand();
    RedoCommand();
    EXPECT_EQ(CircuitSaved, 0);
}

TEST_F(History, AnOpenedCircuitThatIsNotItsFilesHasNoSavedPlace)
{
    Put(0, 0, ContactNO, "A");
    CircuitSaved = 0; // as a caller that put back a circuit its files do not hold
    StartHistory();
    Put(1, 0, ContactNO, "B");
    UndoCommand();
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

// Released lists take the records of the steps with them: the history starts afresh.
TEST_F(History, ListsReleasedWithoutStartingAnewLeaveNothingToUndo)
{
    Put(0, 0, ContactNO, "A");
    Delete(0, 0);
    ClearCircuit();
    StoreElement("B", 1, 0, 0, ContactNO);
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1);
    EXPECT_EQ(CountElements(), 1);
}

// The emptied circuit is the one the program starts with, whatever the last one was:
// no elements, the neutral row at 7, the first pages, nothing to undo.
TEST_F(History, AnEmptiedCircuitIsTheStartingOne)
{
    Put(0, 7, Coil, "K1");
    Put(0, 0, ContactNO, "S");
    Shift(13);
    PageDown(false);
    ViewColumnPage = 1;
    EmptyCircuit();
    EXPECT_EQ(data_list, nullptr);
    EXPECT_EQ(NeutralRow, 7);
    EXPECT_EQ(ViewRowPage, 0);
    EXPECT_EQ(ViewColumnPage, 0);
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1);
    EXPECT_EQ(data_list, nullptr);
}

// The neutral row comes back to 7 with the view on row page 2: the view goes back to
// the page that shows it, with both rails.
TEST_F(History, UndoOfAShiftBringsTheViewBackToTheNeutralRow)
{
    Put(0, 7, Coil, "K1");
    Put(0, 0, ContactNO, "S");
    Shift(13);
    PageDown(false);
    PageDown(false);
    ASSERT_EQ(ViewRowPage, 2);
    UndoCommand();
    EXPECT_EQ(NeutralRow, 7);
    EXPECT_EQ(ViewRowPage, 0);
    EXPECT_EQ(getpixel(300, 319), WHITE) << "the neutral rail";
    EXPECT_EQ(getpixel(300, 28), WHITE) << "the phase rail";
    EXPECT_EQ(getpixel(110, 35), WHITE) << "S's upper lead";
    EXPECT_EQ(getpixel(110, 64), WHITE) << "the coil's lower lead";
    RedoCommand();
    EXPECT_EQ(NeutralRow, 20);
    EXPECT_EQ(ViewRowPage, 0);
}

// Edit k puts element k in cell k mod 8: what is left says how many undid.
TEST_F(History, OnlyTheNewestHundredEditsUndo)
{
    ASSERT_EQ(HistorySteps, 100);
    for (int k = 0; k <= HistorySteps; k++)
        Put(k % 8, 0, ContactNO, std::to_string(k).c_str());
    long beeps = TestBeeps;
    for (int k = 0; k < HistorySteps; k++)
        UndoCommand();
    EXPECT_EQ(TestBeeps, beeps) << "all of the newest hundred undo";
    EXPECT_EQ(CountElements(), 1) << "the oldest edit alone stands";
    EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), "0");
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1) << "the 101st edit dropped the oldest";
    EXPECT_EQ(CountElements(), 1);
}

// A shift of a huge circuit notes every wire it lengthens: the steps stay within their
// memory, so fewer edits undo, but the newest one always does.
TEST_F(History, StepsStayWithinTheirMemory)
{
    // Wires along node row 6, just above the loads' row, paired between the node columns
    // 2m + 1 and 2m + 2: each shift notes every node, half the bytes for each shift.
    const size_t rows = 52, pairs = (HistoryBytes / sizeof(NodeChange) / 2) / (2 * rows) + 1;
    std::vector<Node *> left(rows);
    Node *last = nullptr;
    for (size_t x = 1; x <= 2 * pairs; x++)
        for (size_t j = 0; j < rows; j++) {
            Node *n = TakeNode();
            n->x = uint16_t(x);
            n->y = n->downcon = 6;
            n->Idle = n->nn = 1;
            if (x % 2 == 1) {
                left[j] = n;
            } else {
                n->Partner = left[j];
                left[j]->Partner = n;
            }
            (last == nullptr ? Node_list : last->Next) = n;
            last = n;
        }
    StartHistory();
    for (int k = 0; k < 3; k++)
        Shift(1);
    long beeps = TestBeeps;
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps) << "the newest edit undoes";
    EXPECT_EQ(NeutralRow, 9);
    UndoCommand();
    EXPECT_EQ(TestBeeps, beeps + 1) << "the older ones are gone";
}

// The steps' memory counts the records an edit takes out of the lists as well as those
// it makes: a deletion of a huge circuit holds every record it removed.
TEST_F(History, StepsWeighTheRecordsTheyRemoveAsThoseTheyMake)
{
    std::vector<Element> elements(3);
    std::vector<Node> nodes(4);
    ChangeLog made, gone;
    for (Element &e : elements) {
        made.elements_made.push_back(&e);
        gone.elements_gone.push_back(&e);
    }
    for (Node &n : nodes) {
        made.nodes_made.push_back(&n);
        gone.nodes_gone.push_back(&n);
    }
    const unsigned long long records = 3 * sizeof(Element) + 4 * sizeof(Node);
    EXPECT_GE(ChangeLogBytes(made), records);
    EXPECT_EQ(ChangeLogBytes(gone), ChangeLogBytes(made));
}

} // namespace
