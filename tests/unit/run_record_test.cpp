// run_record_test.cpp: the run's record keeps the last ten minutes and the last
// 100,000 changes, and what it lets go becomes the state its chart starts from.
#include "circuit/circuit.h"
#include "shell/print/run_chart.h"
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

namespace
{

TEST_F(RunRecordTest, TheChartsAxisRunsATenthPastTheLastChange)
{
    struct Case {
        std::vector<uint32_t> changes;
        uint32_t end, axis_end;
    } cases[] = {
        {{200, 350}, 6000, 400},    // 3.85 s to the next half second, not to the run's end
        {{100, 1000}, 1000, 1200},  // 11 s by marks of 2 s
        {{}, 5000, 6000},           // no change: past the run's end
        {{10}, 20, 100},            // at least a second
        {{700, 9100}, 9100, 12000}, // 10.01 s by marks of 2 s
    };
    for (const Case &c : cases) {
        coil->Idle = 1;
        RecordRunStart(0);
        for (size_t i = 0; i < c.changes.size(); i++)
            Set(i % 2 == 0, c.changes[i]);
        RecordRunEnd(c.end);
        EXPECT_EQ(RunChartAxisEnd(c.end), c.axis_end) << c.end;
    }
    Picture chart = RunChart("dol.cir", LastRun.end);
    ASSERT_EQ(chart.pages.size(), 1u);
    EXPECT_EQ(chart.pages[0].paper_width, 842);
    EXPECT_EQ(chart.pages[0].paper_height, 595);
    EXPECT_LE(chart.pages[0].height * chart.pages[0].points_per_pixel, 595.01);
}

} // namespace
