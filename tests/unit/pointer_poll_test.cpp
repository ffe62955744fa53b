// pointer_poll_test.cpp: a run with the pointer read only when the mouse has something
// new against the same run with the pointer read at every poll: the same polls, the same
// mouse values, the same picture and the same record, pass by pass, on the example
// circuits and on random ones, under random moves and clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "editor/view.h"
#include "files/circuit_read.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/run.h"
#include "sim/run_record.h"
#include "sim/verification.h"
#include "test_files.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/pointer.h"

namespace
{

enum { RunPolls = 60000, PictureEvery = 97 };

uint64_t PictureHash()
{
    uint64_t h = 1469598103934665603ull;
    const uint8_t *p = GraphPage(1);
    for (int i = 0; i < 640 * 350; i++)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What the run showed and kept: the mouse as the program read it at every poll, the
// picture now and then, the clock moving so that timers run out, and the record.
std::vector<uint64_t> RunTrace(bool every_poll, unsigned seed, const std::function<void()> &build)
{
    TestCircuitAtRest();
    build();
    SetKindTables();
    VerifyActive = VerifyOk = false;
    MouseSetXRange(0, 627); // as the main loop sets them
    MouseSetYRange(0, 343);
    FeedMouse(320, 175, 0); // both runs start from the same reading
    TrackPointer();
    Refresh();
    std::mt19937 rng(seed);
    std::vector<uint64_t> trace;
    TestPolls = 0;
    TestOnPoll = [&] {
        // The plain poll: the driver told its range again, as it stands, has something
        // new at every poll, so the pointer reads it every time.
        if (every_poll)
            MouseSetXRange(0, 627);
        trace.push_back(uint64_t(MouseX) << 32 | uint64_t(MouseY) << 16 | MouseButtons);
        if (TestPolls % PictureEvery == 0)
            trace.push_back(PictureHash());
        if (TestPolls % 50 == 0)
            TestClock += 7;
        // Now and then a move over the cells, a press or a release; mostly nothing.
        switch (std::uniform_int_distribution<int>(0, 400)(rng)) {
        case 0:
            FeedMouse(100 + int(rng() % 560), 30 + int(rng() % 300), 0);
            break;
        case 1:
            FeedMouse(115 + 70 * int(rng() % 8), 45 + 36 * int(rng() % 8), 1);
            break;
        case 2:
            FeedMouse(630, 345, 0);
            break;
        }
        if (TestPolls == RunPolls)
            FeedKey('q');
        if (TestPolls > RunPolls + 20000) { // a box the run left open
            FeedMouse(630, 345, 2);
            FeedKey(13);
        }
    };
    SimRequested = true;
    RunSimulation();
    TestOnPoll = nullptr;
    trace.push_back(uint64_t(TestPolls));
    for (size_t i = 0; i < RecordedChanges(); i++) {
        const RecordChange &c = RecordedChange(i);
        trace.push_back(uint64_t(c.time) << 24 | uint64_t(c.track) << 8 | c.state);
    }
    return trace;
}

// The circuit built afresh for each run.
void ExpectSameRuns(const std::string &what, unsigned seed, const std::function<void()> &build)
{
    std::vector<uint64_t> plain = RunTrace(true, seed, build), cheap = RunTrace(false, seed, build);
    ASSERT_EQ(plain.size(), cheap.size()) << what;
    for (size_t i = 0; i < plain.size(); i++)
        ASSERT_EQ(plain[i], cheap[i]) << what << ": first differs at entry " << i;
}

// Columns of random contacts over random loads, and a few random wires.
void RandomCircuit(unsigned seed)
{
    std::mt19937 rng(seed);
    ClearCircuit();
    NeutralRow = 7;
    const uint8_t contacts[] = {ContactNO,     ContactNC,        PushButtonNO,     PushButtonNC,
                                LimitSwitchNO, OnDelayContactNO, OffDelayContactNC};
    const uint8_t loads[] = {Coil, OnDelayTimer, OffDelayTimer, Lamp};
    const char *names[] = {"K1", "K2", "T1", "T2", ""};
    for (int c = 0; c < 8; c++) {
        for (int r = 0; r < 7; r++)
            if (rng() % 3 != 0)
                StoreElement(names[rng() % 5], int16_t(c), int16_t(r), 1,
                             contacts[rng() % std::size(contacts)]);
        StoreElement(names[rng() % 4], int16_t(c), 7, 1, loads[rng() % std::size(loads)]);
    }
    for (int k = 0; k < 6; k++) {
        uint16_t x = uint16_t(1 + rng() % 7), y = uint16_t(rng() % 7);
        AddConnection(x, y, uint16_t(x + 1), uint16_t(rng() % 2 ? y : rng() % 7));
    }
}

class PointerPoll : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
        SimRequested = false;
        TestOnPoll = nullptr;
    }
};

TEST_F(PointerPoll, ExampleCircuitsRunAsWithAReadEveryPoll)
{
    TestDirectory dir;
    ASSERT_TRUE(EnterTestDirectory(&dir));
    int seen = 0;
    for (const auto &entry : std::filesystem::directory_iterator(TALVEN_EXAMPLES)) {
        if (entry.path().extension() != ".cir")
            continue;
        std::string name = entry.path().stem().string();
        std::filesystem::copy_file(entry.path(), dir.dir / (name + ".cir"));
        std::filesystem::path nodes = entry.path();
        nodes.replace_extension(".ndt");
        if (std::filesystem::exists(nodes))
            std::filesystem::copy_file(nodes, dir.dir / (name + ".ndt"));
        ExpectSameRuns(name, 7, [&name] {
            const char *message;
            ASSERT_EQ(ReadCircuit(name.c_str(), ClearCircuit, &message), Loaded) << name;
        });
        seen++;
    }
    LeaveTestDirectory(&dir);
    EXPECT_GE(seen, 3);
}

TEST_F(PointerPoll, RandomCircuitsRunAsWithAReadEveryPoll)
{
    for (unsigned seed = 1; seed <= 6; seed++)
        ExpectSameRuns("seed " + std::to_string(seed), seed, [seed] { RandomCircuit(seed); });
}

} // namespace
