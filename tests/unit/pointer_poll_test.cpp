// pointer_poll_test.cpp: a run with the pointer read only when the mouse has something
// new, whose passes that find nothing new take the quiet stretch, against the same run
// with the pointer read at every poll, where every pass is a full one: the same polls,
// the same mouse values, the same states of the elements and nodes at every poll, the
// same picture and the same record, on the example circuits and on random ones (timers,
// faults, momentary buttons, verification), under random moves and clicks and the run's
// keys (a pause, steps while paused, the speeds, the explanation). And a run on a host
// that hands polls out ahead against one that sees each poll: the same polls, the same
// input at the same polls, the same run, an end request taken at the same poll.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "editor/view.h"
#include "files/circuit_read.h"
#include "front/pacing.h"
#include "platform/dos.h"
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

// How a run is driven besides the moves and clicks.
enum Verify { NoVerify, K1On, K1Off }; // what a run with verification expects of K1
struct RunDriving {
    bool momentary; // MomentaryButtons
    Verify verify;
    std::vector<std::pair<long, char>> keys; // keys typed at these polls
};

uint64_t PictureHash()
{
    uint64_t h = 1469598103934665603ull;
    const uint8_t *p = GraphPage(1);
    for (int i = 0; i < 640 * 350; i++)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The states the scan leaves in the records, after the polls made so far.
uint64_t ScanStateHash()
{
    uint64_t h = 1469598103934665603ull;
    for (const Element *e = data_list; e; e = e->Next)
        h = (h ^ (e->Idle | e->Kind << 1 | e->OnDone << 9 | e->OffDone << 10)) * 1099511628211ull;
    for (const Node *n = Node_list; n; n = n->Next)
        h = (h ^ (n->Idle | n->Fed << 1 | n->ViaWire << 2)) * 1099511628211ull;
    return h;
}

// One time in `odds`, a move over the cells, a press on one, or a move off them; else
// nothing.
void FeedRandomMouse(std::mt19937 &rng, int odds)
{
    switch (std::uniform_int_distribution<int>(0, odds)(rng)) {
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
}

// Where both runs of a comparison start: the circuit built, verification and the buttons
// as the driving has them, the pointer read at the middle of the screen.
void StartRun(const std::function<void()> &build, const RunDriving &driving)
{
    TestCircuitAtRest();
    build();
    SetKindTables();
    VerifyActive = VerifyOk = false;
    for (VerifyEntry &v : VerifyList)
        v = {};
    if (driving.verify != NoVerify) {
        SetName(&VerifyList[0].name, "K1");
        VerifyList[0].expected = driving.verify == K1On ? 0 : 1;
        VerifyActive = true;
    }
    MomentaryButtons = driving.momentary;
    MouseSetXRange(0, 627); // as the main loop sets them
    MouseSetYRange(0, 343);
    FeedMouse(320, 175, 0); // both runs start from the same reading
    TrackPointer();
    Refresh();
}

// The polls the run made and its record, at the end of a trace.
void TraceRunEnd(std::vector<uint64_t> *trace, long polls)
{
    trace->push_back(uint64_t(polls));
    for (size_t i = 0; i < RecordedChanges(); i++) {
        const RecordChange &c = RecordedChange(i);
        trace->push_back(uint64_t(c.time) << 24 | uint64_t(c.track) << 8 | c.state);
    }
}

// What the run showed and kept: the mouse as the program read it at every poll, the
// picture now and then, the clock moving so that timers run out, and the record.
std::vector<uint64_t> RunTrace(bool every_poll, unsigned seed, const std::function<void()> &build,
                               const RunDriving &driving)
{
    StartRun(build, driving);
    std::mt19937 rng(seed);
    std::vector<uint64_t> trace;
    TestPolls = 0;
    TestOnPoll = [&] {
        // The plain poll: the driver told its range again, as it stands, has something
        // new at every poll, so the pointer reads it every time.
        if (every_poll)
            MouseSetXRange(0, 627);
        trace.push_back(uint64_t(MouseX) << 32 | uint64_t(MouseY) << 16 | MouseButtons);
        trace.push_back(ScanStateHash());
        for (const auto &[poll, key] : driving.keys)
            if (TestPolls == poll)
                FeedKey(uint8_t(key));
        if (TestPolls % PictureEvery == 0)
            trace.push_back(PictureHash());
        if (TestPolls % 50 == 0)
            TestClock += 7;
        FeedRandomMouse(rng, 400);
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
    TraceRunEnd(&trace, TestPolls);
    return trace;
}

void ExpectSameTraces(const std::string &what, const std::vector<uint64_t> &plain,
                      const std::vector<uint64_t> &cheap)
{
    ASSERT_EQ(plain.size(), cheap.size()) << what;
    for (size_t i = 0; i < plain.size(); i++)
        ASSERT_EQ(plain[i], cheap[i]) << what << ": first differs at entry " << i;
}

// The circuit built afresh for each run.
void ExpectSameRuns(const std::string &what, unsigned seed, const std::function<void()> &build,
                    const RunDriving &driving = {})
{
    ExpectSameTraces(what, RunTrace(true, seed, build, driving),
                     RunTrace(false, seed, build, driving));
}

// ---- polls handed out ahead --------------------------------------------------------------
// A host that takes its input only at the polls that reach it, as the window's does at the
// end of each batch: at each of those, the polls until the next one, from a schedule that
// is mostly a busy batch, now and then a button's hold, a few or none. Either it hands them
// out ahead (PollsAhead) and is called at the next one alone, or it sees every poll and
// lets those pass.
uint32_t NextHandOut(std::mt19937 &rng)
{
    switch (rng() % 8) {
    case 0:
        return 0;
    case 1:
        return rng() % 4;
    case 2:
        return ButtonHoldPolls;
    default:
        return uint32_t(WindowPacing.busy_polls - 1);
    }
}

// At each poll that reaches the host: its number, the mouse as the program read it, the
// states the scan left, the picture (or 0) every few; then the record. An end request fed
// at the first of them from poll end_at on ends the program there: the trace so far and
// the polls made are on standard error.
struct HandOutRun {
    bool ahead;
    unsigned seed;
    long end_at; // 0: none
};
enum { EntriesPerPoll = 4 };
std::vector<uint64_t> Trace;
long PollsMade;

uint64_t TraceHash(size_t entries)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < entries; i++)
        h = (h ^ Trace[i]) * 1099511628211ull;
    return h;
}

void SayTraceAtEnd()
{
    fprintf(stderr, "ended at poll %ld, trace %016llx\n", PollsMade,
            (unsigned long long)TraceHash(Trace.size()));
}

std::vector<uint64_t> HandOutTrace(const HandOutRun &how, const std::function<void()> &build,
                                   const RunDriving &driving)
{
    StartRun(build, driving);
    std::mt19937 rng(how.seed), batches(how.seed * 31 + 7);
    const uint32_t clock = TestClock;
    Trace.clear();
    size_t key = 0;
    long next = 1;       // the next poll that reaches the host
    uint32_t handed = 0; // the polls before it
    long calls = 0;
    bool quit = false, ended = false;
    TestPolls = 0;
    TestOnPoll = [&] {
        if (how.ahead)
            TestPolls += handed; // made since, with no call
        if (TestPolls < next)
            return; // one the other host hands out
        PollsMade = TestPolls;
        Trace.push_back(uint64_t(TestPolls));
        Trace.push_back(uint64_t(MouseX) << 32 | uint64_t(MouseY) << 16 | MouseButtons);
        Trace.push_back(ScanStateHash());
        Trace.push_back(calls++ % 5 == 0 ? PictureHash() : 0);
        TestClock = clock + 7 * uint32_t(TestPolls / 50);
        for (; key < driving.keys.size() && driving.keys[key].first <= TestPolls; key++)
            FeedKey(uint8_t(driving.keys[key].second));
        FeedRandomMouse(rng, 12);
        if (TestPolls >= RunPolls && !quit) {
            quit = true;
            FeedKey('q');
        }
        if (TestPolls > RunPolls + 20000) { // a box the run left open
            FeedMouse(630, 345, 2);
            FeedKey(13);
        }
        if (how.end_at && TestPolls >= how.end_at && !ended) {
            ended = true;
            DosAddExitProc(SayTraceAtEnd);
            FeedEndRequest();
        }
        handed = NextHandOut(batches);
        next = TestPolls + handed + 1;
        if (how.ahead)
            PollsAhead = handed;
    };
    SimRequested = true;
    RunSimulation();
    TestOnPoll = nullptr;
    long made = how.ahead ? TestPolls + long(handed - PollsAhead) : TestPolls;
    PollsAhead = 0;
    TraceRunEnd(&Trace, made);
    return Trace;
}

// Columns of random contacts over random loads, and a few random wires.
void RandomCircuit(unsigned seed)
{
    std::mt19937 rng(seed);
    ClearCircuit();
    NeutralRow = 7;
    const uint8_t contacts[] = {ContactNO,         ContactNC,         PushButtonNO,
                                PushButtonNC,      LimitSwitchNO,     OnDelayContactNO,
                                OffDelayContactNC, IntervalContactNO, PulseContactNC};
    const uint8_t loads[] = {Coil, OnDelayTimer, OffDelayTimer, IntervalTimer, PulseTimer, Lamp};
    const char *names[] = {"K1", "K2", "T1", "T2", ""};
    for (int c = 0; c < 8; c++) {
        for (int r = 0; r < 7; r++)
            if (rng() % 3 != 0)
                StoreElement(names[rng() % 5], int16_t(c), int16_t(r), 1,
                             contacts[rng() % std::size(contacts)]);
        StoreElement(names[rng() % 4], int16_t(c), 7, int16_t(1 + rng() % 2),
                     loads[rng() % std::size(loads)]);
    }
    for (int k = 0; k < 6; k++) {
        uint16_t x = uint16_t(1 + rng() % 7), y = uint16_t(rng() % 7);
        AddConnection(x, y, uint16_t(x + 1), uint16_t(rng() % 2 ? y : rng() % 7));
    }
}

// A fault on every third element and on the first wire: the run is an exercise.
void AddRandomFaults(unsigned seed)
{
    std::mt19937 rng(seed);
    int k = 0;
    for (const Element *e = data_list; e && Faults.count < MostFaults - 1; e = e->Next, k++) {
        if (k % 3 != 0)
            continue;
        FaultType kinds[2];
        int fits = FaultKindsFor(false, e->OrigKind, kinds);
        if (fits > 0)
            AddFault(ElementPlace(e), kinds[rng() % fits]);
    }
    if (Node_list)
        AddFault(WirePlace(Node_list), Broken);
}

// A pause with steps taken in it, the speeds, the explanation on and off.
const std::vector<std::pair<long, char>> RunKeys = {
    {7000, 'p'},  {9000, 's'},  {9400, 's'},  {15000, 'p'}, {18000, '-'},
    {24000, '+'}, {30000, 'e'}, {42000, 'e'}, {47000, 'p'}, {52000, 'p'}};

class PointerPoll : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
        SimRequested = false;
        TestOnPoll = nullptr;
        MomentaryButtons = false;
        VerifyActive = VerifyOk = false;
        Faults.count = 0;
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

TEST_F(PointerPoll, RunsWithKeysFaultsAndHeldButtonsRunAsWithAReadEveryPoll)
{
    const std::vector<std::pair<long, char>> &keys = RunKeys;
    struct Case {
        const char *what;
        bool faults;
        RunDriving driving;
    };
    const Case cases[] = {
        {"keys", false, {false, NoVerify, keys}},
        {"momentary buttons", false, {true, NoVerify, keys}},
        {"faults", true, {true, NoVerify, {}}},
        {"verification of K1 on", false, {true, K1On, keys}},
        {"verification of K1 off", false, {false, K1Off, {}}},
    };
    for (const Case &c : cases)
        for (unsigned seed = 11; seed <= 13; seed++)
            ExpectSameRuns(
                std::string(c.what) + ", seed " + std::to_string(seed), seed,
                [&c, seed] {
                    RandomCircuit(seed);
                    if (c.faults)
                        AddRandomFaults(seed);
                },
                c.driving);
}

TEST_F(PointerPoll, RunsOnAHostHandingOutPollsAheadAsOnOneSeeingEach)
{
    struct Case {
        const char *what;
        bool faults;
        RunDriving driving;
    };
    const Case cases[] = {
        {"moves and clicks", false, {false, NoVerify, {}}},
        {"keys", false, {false, NoVerify, RunKeys}},
        {"faults", true, {true, NoVerify, {}}},
        {"verification of K1 on", false, {true, K1On, RunKeys}},
    };
    for (const Case &c : cases)
        for (unsigned seed = 21; seed <= 22; seed++) {
            auto build = [&c, seed] {
                RandomCircuit(seed);
                if (c.faults)
                    AddRandomFaults(seed);
            };
            ExpectSameTraces(std::string(c.what) + ", seed " + std::to_string(seed),
                             HandOutTrace({false, seed, 0}, build, c.driving),
                             HandOutTrace({true, seed, 0}, build, c.driving));
        }
}

class PointerPollDeathTest : public PointerPoll
{
};

// An end request the host feeds ends the program at that very poll, with the same run
// behind it, whether the host hands polls out ahead or sees each one.
TEST_F(PointerPollDeathTest, AnEndRequestEndsTheRunAtTheSamePollWithPollsHandedOutAhead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const long end_at = 23456;
    const unsigned seed = 5;
    auto build = [] { RandomCircuit(seed); };
    std::vector<uint64_t> every = HandOutTrace({false, seed, 0}, build, {false, NoVerify, RunKeys});
    size_t at = 0; // the first poll from end_at on that reaches the host
    while (long(every[at * EntriesPerPoll]) < end_at)
        at++;
    char expected[96];
    snprintf(expected, sizeof expected, "^ended at poll %ld, trace %016llx\n$",
             long(every[at * EntriesPerPoll]),
             (unsigned long long)TraceHash((at + 1) * EntriesPerPoll));
    for (bool ahead : {false, true})
        EXPECT_EXIT(HandOutTrace({ahead, seed, end_at}, build, {false, NoVerify, RunKeys}),
                    testing::ExitedWithCode(0), expected)
            << (ahead ? "handed out ahead" : "every poll seen");
}

} // namespace
