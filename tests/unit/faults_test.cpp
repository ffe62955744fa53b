// faults_test.cpp: an exercise's faults as the drawing holds them: undone and redone
// with the edits, written in words, kept in their file and refused from a bad one.
#include "case_table.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "circuit/history.h"
#include "files/circuit_file.h"
#include "files/fault_file.h"
#include "files/file_commands.h"
#include "platform/feed.h"
#include "test_files.h"
#include "test_host.h"
#include "test_screen.h"
#include <gtest/gtest.h>
#include <string>

namespace
{

FaultPlace Cell(int c, int r)
{
    return {false, uint16_t(c), uint16_t(r), 0, 0};
}

class Faulted : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        TestCircuitAtRest();
        StoreElement("S1", 0, 0, 0, PushButtonNO);
        StoreElement("K1", 0, 7, 0, Coil);
        AddConnection(1, 1, 2, 1);
        CircuitSaved = 1;
        StartHistory();
    }
    void TearDown() override
    {
        ClearCircuit();
        StartHistory();
        InTestDirectory::TearDown();
    }
    static void Edit(void (*change)())
    {
        BeginEdit();
        change();
        RecordEdit();
    }
};

TEST_F(Faulted, UndoAndRedoTakeFaultChanges)
{
    Edit([] { AddFault(Cell(0, 0), StaysOpen); });
    Edit([] { AddFault(WirePlace(Node_list), Broken); });
    Edit([] { RemoveFault(Cell(0, 0)); });
    EXPECT_EQ(Faults.count, 1);
    EXPECT_EQ(CircuitSaved, 0) << "a fault is a change to save";
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(FaultAt(Cell(0, 0)), StaysOpen);
    ASSERT_TRUE(UndoStep());
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Faults.count, 0);
    EXPECT_EQ(CircuitSaved, 1) << "back where it was saved";
    ASSERT_TRUE(RedoStep());
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(Faults.count, 2);
    EXPECT_EQ(WireFault(Node_list->Next), Broken) << "either end names the wire";
}

// A fault stays on its place while the drawing changes around it, and goes with what
// it stood on; undo brings both back.
TEST_F(Faulted, FaultsGoWithTheirPlaces)
{
    struct Case {
        FaultPlace place;
        FaultType fault;
        void (*edit)();
        int left;
        const char *why;
    };
    const Case cases[] = {
        {Cell(0, 0), StaysOpen, [] { RemoveElement(data_list, data_list); }, 0,
         "a deleted element's fault goes"},
        {Cell(0, 0), StaysOpen, [] { StoreElement("S2", 0, 0, 0, LimitSwitchNC); }, 1,
         "a switch put over a button may stay open too"},
        {Cell(0, 7), Burnt, [] { StoreElement("H1", 0, 7, 0, Lamp); }, 1,
         "a lamp over a coil burns as well"},
        {Cell(0, 0), StaysOpen, [] { StoreElement("H1", 0, 0, 0, Lamp); }, 0,
         "a lamp does not stay open"},
        {{true, 1, 1, 2, 1},
         Broken,
         [] { RemoveConnection(Node_list); },
         0,
         "a removed wire's fault goes"},
    };
    for (const Case &c : cases) {
        BeginEdit();
        AddFault(c.place, c.fault);
        RecordEdit();
        BeginEdit();
        c.edit();
        RecordEdit();
        EXPECT_EQ(Faults.count, c.left) << c.why;
        ASSERT_TRUE(UndoStep());
        EXPECT_EQ(FaultAt(c.place), c.fault) << c.why << ": undone";
        ASSERT_TRUE(UndoStep());
        EXPECT_EQ(Faults.count, 0);
    }
}

TEST_F(Faulted, TheNeutralShiftTakesALoadsFaultAlong)
{
    AddFault(Cell(0, 7), Burnt);
    BeginEdit();
    SetNeutralRow(9);
    SetElementRow(data_list->Next, 9);
    RecordEdit();
    EXPECT_EQ(FaultAt(Cell(0, 9)), Burnt);
    EXPECT_EQ(FaultAt(Cell(0, 7)), FaultNone);
}

TEST_F(Faulted, ATableHoldsEightFaultsAndOneAPlace)
{
    for (int i = 0; i < MostFaults; i++)
        EXPECT_TRUE(AddFault(Cell(i, 0), StaysClosed));
    EXPECT_FALSE(AddFault(Cell(9, 0), StaysClosed)) << "a ninth";
    Faults = {};
    EXPECT_TRUE(AddFault(Cell(0, 0), StaysClosed));
    EXPECT_FALSE(AddFault(Cell(0, 0), StaysOpen)) << "a second on one place";
}

TEST(FaultWords, ReadAsTheCommandLineWritesThem)
{
    struct Case {
        const char *text;
        bool ok;
        const char *written, *why;
    };
    // clang-format off
    const Case cases[] = {
        {"1,2:open",        true,  "1,2 open",        "an element, with a colon"},
        {"3,7 burnt",       true,  "3,7 burnt",       "or a space"},
        {"4,3-2,3:broken",  true,  "2,3-4,3 broken",  "a wire, its smaller end first"},
        {"1,2:broken",      false, "",                "only a wire breaks"},
        {"1,2-2,2:open",    false, "",                "and a wire only breaks"},
        {"2,2-2,2:broken",  false, "",                "a wire has two ends"},
        {"1,2:melted",      false, "",                "no such kind"},
        {"1;2:open",        false, "",                "no such place"},
        {"70000,1:open",    false, "",                "past the grid's numbers"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Fault f;
        ASSERT_EQ(ParseFault(c.text, &f), c.ok) << c.why;
        if (c.ok) {
            EXPECT_EQ(FaultPlaceText(f.place) + " " + FaultKindWord(f.kind), c.written) << c.why;
        }
    }
}

TEST_F(Faulted, TheFileKeepsThemAndAGlanceDoesNotGiveThemAway)
{
    AddFault(Cell(0, 0), StaysOpen);
    AddFault(WirePlace(Node_list), Broken);
    std::string bytes = EncodeFaults(Faults);
    EXPECT_EQ(bytes.find("open"), std::string::npos);
    EXPECT_EQ(bytes.find('\x02'), std::string::npos) << "no place in the clear";
    FaultTable back;
    ASSERT_TRUE(DecodeFaults(bytes, &back));
    EXPECT_EQ(back.count, 2);
    EXPECT_TRUE(SamePlace(back.list[1].place, WirePlace(Node_list)));
    for (size_t i = 4; i < bytes.size(); i++) {
        std::string bad = bytes;
        bad[i] = char(bad[i] ^ 0x10);
        EXPECT_FALSE(DecodeFaults(bad, &back)) << "a changed byte " << i;
    }
    EXPECT_FALSE(DecodeFaults(bytes.substr(0, bytes.size() - 1), &back)) << "cut short";
}

// A file holds each place as the drawing writes it; one written otherwise would not
// be written back the same, and is refused.
TEST(FaultFile, APlaceTheWriterNeverWritesIsRefused)
{
    const FaultTable fine = {1, {{{true, 1, 1, 2, 1}, Broken}}};
    FaultTable back;
    ASSERT_TRUE(DecodeFaults(EncodeFaults(fine), &back));
    const Fault odd[] = {
        {{false, 0, 2, 5, 0}, StaysOpen}, // an element with a far end
        {{true, 2, 1, 1, 1}, Broken},     // a wire with its larger end first
        {{true, 1, 1, 1, 1}, Broken},     // a wire from a point to itself
    };
    for (const Fault &f : odd)
        EXPECT_FALSE(DecodeFaults(EncodeFaults({1, {f}}), &back)) << FaultPlaceText(f.place);
}

// An Open beside a fault file it cannot read: the circuit comes, without faults, and
// the program says why.
TEST_F(Faulted, AnUnreadableFaultFileIsRefusedAndTheCircuitOpensWithout)
{
    AddFault(Cell(0, 0), StaysOpen);
    ASSERT_TRUE(WriteCircuit("ex"));
    WriteBytes("ex.flt", {'T', 'F', 'L', 'T', 1, 2, 3});
    ClearCircuit();
    bool answered = false;
    TestOnPoll = [&] {
        answered = true;
        FeedKey(13);
    };
    OpenNamedCommand("ex", false);
    TestOnPoll = nullptr;
    EXPECT_EQ(CountElements(), 2);
    EXPECT_EQ(Faults.count, 0);
    EXPECT_TRUE(answered) << "a message waited for its Ok";
    ASSERT_TRUE(WriteCircuit("ex"));
    EXPECT_TRUE(ReadBytes("ex.flt").empty()) << "the next Save takes the stale file away";
}

TEST_F(Faulted, AFaultFileForAnotherCircuitIsRefused)
{
    AddFault(Cell(0, 0), StaysOpen);
    ASSERT_TRUE(WriteCircuit("ex"));
    StoreElement("H1", 0, 0, 0, Lamp); // a lamp, which cannot stay open, where S1 was
    Faults = {};
    ASSERT_TRUE(WriteCircuit("other"));
    std::filesystem::copy_file("ex.flt", "other.flt");
    ClearCircuit();
    TestOnPoll = [] { FeedKey(13); };
    OpenNamedCommand("other", false);
    TestOnPoll = nullptr;
    EXPECT_EQ(CountElements(), 2);
    EXPECT_EQ(Faults.count, 0);
}

TEST_F(Faulted, AnOpenReadsTheFaultsBeside)
{
    AddFault(Cell(0, 7), Burnt);
    ASSERT_TRUE(WriteCircuit("ex"));
    ClearCircuit();
    OpenNamedCommand("ex", false);
    ASSERT_EQ(Faults.count, 1);
    EXPECT_EQ(FaultAt(Cell(0, 7)), Burnt);
    EXPECT_NE(TestTitle.find("fault-finding: 1 fault"), std::string::npos) << TestTitle;
}

} // namespace
