// run_record_test.cpp: the run's record keeps the last ten minutes and the last
// 100,000 changes, and what it lets go becomes the state its chart starts from.
#include "circuit/circuit.h"
#include "sim/run_record.h"
#include <gtest/gtest.h>

namespace
{

struct RunRecordTest : ::testing::Test {
    Element *coil = nullptr;
    void SetUp() override
    {
        ClearCircuit();
        NeutralRow = 7;
        StoreElement("K1", 0, 7, 0, Coil);
        StoreElement("", 1, 7, 0, Lamp); // no name: nothing to chart
        coil = data_list;
        RecordRunStart(0);
    }
    void TearDown() override { ClearCircuit(); }
    void Set(uint8_t energised, uint32_t time)
    {
        coil->Idle = energised ? 0 : 1;
        RecordElement(coil, time);
    }
};

TEST_F(RunRecordTest, OnlyNamedElementsAndOnlyChanges)
{
    ASSERT_EQ(LastRun.tracks.size(), 1u);
    Set(0, 10); // as it was: no change
    Set(1, 20);
    Set(1, 30);
    ASSERT_EQ(RecordedChanges(), 1u);
    EXPECT_EQ(RecordedChange(0).time, 20u);
    EXPECT_EQ(RecordedChange(0).state, 1);
    EXPECT_EQ(LastRun.tracks[0].first_state, 0);
}

TEST_F(RunRecordTest, KeepsTheLastTenMinutes)
{
    Set(1, 0);
    Set(0, 30000);
    Set(1, 70001); // the change at 0 is now more than ten minutes old
    ASSERT_EQ(RecordedChanges(), 2u);
    EXPECT_EQ(RecordedChange(0).time, 30000u);
    EXPECT_EQ(LastRun.tracks[0].first_state, 1) << "the state the dropped change set";
    EXPECT_EQ(LastRun.kept_from, 70001u - RecordMaxHundredths);
}

// A change exactly ten minutes old is still inside the window; a hundredth later not.
TEST_F(RunRecordTest, TheWindowsEdgeIsTenMinutesToTheHundredth)
{
    Set(1, 100);
    Set(0, 100 + RecordMaxHundredths);
    EXPECT_EQ(RecordedChanges(), 2u) << "exactly ten minutes apart";
    Set(1, 101 + RecordMaxHundredths);
    ASSERT_EQ(RecordedChanges(), 2u) << "a hundredth past the edge";
    EXPECT_EQ(RecordedChange(0).time, 100u + RecordMaxHundredths);
    EXPECT_EQ(LastRun.kept_from, 101u);
}

TEST_F(RunRecordTest, KeepsTheLastChangesOfABusyRun)
{
    for (uint32_t i = 0; i < RecordMaxChanges + 5; i++)
        Set(i % 2 == 0, i / 10); // ten changes a hundredth: well inside ten minutes
    ASSERT_EQ(RecordedChanges(), size_t(RecordMaxChanges));
    EXPECT_EQ(RecordedChange(0).state, 5 % 2 == 0 ? 1 : 0) << "the sixth change is the oldest";
    EXPECT_EQ(LastRun.tracks[0].first_state, 4 % 2 == 0 ? 1 : 0);
    EXPECT_EQ(LastRun.kept_from, 4u / 10);
    RecordRunEnd(20000);
    EXPECT_FALSE(LastRun.in_progress);
    EXPECT_EQ(LastRun.end, 20000u);
}

} // namespace
