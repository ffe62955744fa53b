// sim_test.cpp: whole simulation runs on circuits built with StoreElement and
// AddConnection: what becomes live, how clicks, coils and timers switch it, how the
// run ends, verification, and the colours the run display leaves on the page.
#include "case_table.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "editor/view.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/explain_marks.h"
#include "sim/run.h"
#include "sim/run_display.h"
#include "sim/verification.h"
#include "sim/voltage_tester.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

uint32_t Clock(int h, int m, int s, int hund)
{
    return ((h * 60u + m) * 60u + s) * 100u + hund;
}

Element *At(int column, int row)
{
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posx == column && e->Posy == row)
            return e;
    return nullptr;
}

Node *NodeAt(int x, int y)
{
    for (Node *n = Node_list; n; n = n->Next)
        if (n->x == x && n->y == y)
            return n;
    return nullptr;
}

// An element wired down from its bottom stub to a row.
void Wire(int column, int row, int to)
{
    At(column, row)->Downcon = to;
}

void NodeWire(int x, int y, int to)
{
    NodeAt(x, y)->downcon = to;
}

int Pixel(int x, int y)
{
    return GraphPage(1)[y * 640 + x];
}

int Count(int x1, int y1, int x2, int y2, int colour)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += Pixel(x, y) == colour;
    return n;
}

// The icon box of cell (c, r) on the first page.
int IconCount(int c, int r, int colour)
{
    return Count(70 * c + 90, 36 * r + 33, 70 * c + 130, 36 * r + 62, colour);
}

struct Step {
    long poll;
    std::function<void()> act;
};

class Sim : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TestCircuitAtRest();
        SetKindTables();
        VerifyActive = VerifyOk = false;
        for (VerifyEntry &v : VerifyList)
            v = {};
    }
    void TearDown() override
    {
        ClearCircuit();
        SimRequested = false;
        TestOnPoll = nullptr;
    }

    // Draws the circuit at rest, then runs it: each step acts once its poll of the run
    // has come, "q" is typed at poll `end`, and a run still going long after is failed
    // and ended by the right button. Gives the poll of the run at which it returned.
    static long Run(const std::vector<Step> &steps, long end)
    {
        Refresh();
        TestPolls = 0;
        size_t next = 0;
        TestOnPoll = [&] {
            while (next < steps.size() && TestPolls >= steps[next].poll)
                steps[next++].act();
            if (TestPolls == end)
                FeedKey('q');
            if (TestPolls == end + 20000 || TestPolls == end + 40000) {
                ADD_FAILURE() << "the run did not end";
                FeedMouse(630, 345, 2);
                FeedKey(13);
            }
        };
        SimRequested = true;
        RunSimulation();
        TestOnPoll = nullptr;
        long ended = TestPolls;
        FeedMouse(630, 345, 0);
        MouseButtons = MouseRead(&MouseX, &MouseY);
        return ended;
    }

    // A left click in cell (c, r) of the first page, pressed at poll p.
    static void Click(std::vector<Step> &steps, long p, int c, int r)
    {
        steps.push_back({p, [=] { FeedMouse(115 + 70 * c, 45 + 36 * r, 1); }});
        steps.push_back({p + 20, [] { FeedMouse(630, 345, 0); }});
    }
};

// ---- supply down a column -------------------------------------------------------------

struct ContactCase {
    uint8_t contact;
    int downcon;
    uint8_t contact_idle, coil_idle;
    const char *why;
};

// clang-format off
const ContactCase ContactCases[] = {
    {ContactNC, 7, 0, 0, "a closed contact wired to the coil's row feeds it"},
    {ContactNO, 7, 1, 1, "an open contact carries nothing"},
    {ContactNC, 5, 0, 1, "a wire that falls short of the coil's row feeds nothing"},
};
// clang-format on

using ContactOverCoil = WithCases<Sim, ContactCase>;

TEST_P(ContactOverCoil, LightsOnlyWhenClosedAndWiredToTheCoilsRow)
{
    const ContactCase &c = GetParam();
    StoreElement("", 0, 0, 0, c.contact);
    StoreElement("K1", 0, 7, 0, Coil);
    Wire(0, 0, c.downcon);
    uint8_t contact = 9, coil = 9;
    int coil_green = -1, lead = -1, wire = -1, coil_lead = -1;
    Run({{400,
          [&] {
              contact = At(0, 0)->Idle;
              coil = At(0, 7)->Idle;
              coil_green = IconCount(0, 7, GREEN);
              lead = Pixel(110, 31);
              wire = Pixel(110, 100);
              coil_lead = Pixel(110, 31 + 36 * 7);
          }}},
        401);
    EXPECT_EQ(contact, c.contact_idle) << c.why;
    EXPECT_EQ(coil, c.coil_idle) << c.why;
    int contact_colour = c.contact_idle == 0 ? GREEN : WHITE;
    int coil_colour = c.coil_idle == 0 ? GREEN : WHITE;
    EXPECT_EQ(lead, contact_colour) << c.why;
    EXPECT_EQ(wire, contact_colour) << c.why;
    EXPECT_EQ(coil_lead, coil_colour) << c.why;
    if (c.coil_idle == 0)
        EXPECT_GT(coil_green, 20) << c.why;
    else
        EXPECT_EQ(coil_green, 0) << c.why;
    // The rest state is drawn again when the run ends.
    EXPECT_EQ(Pixel(110, 31), WHITE) << c.why;
    EXPECT_EQ(IconCount(0, 7, GREEN), 0) << c.why;
    EXPECT_EQ(At(0, 7)->Idle, 1) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Sim, ContactOverCoil, ::testing::ValuesIn(ContactCases), NamedByWhy());

TEST_F(Sim, RowZeroIsLiveUnlessOpenWhateverCameBefore)
{
    StoreElement("", 0, 0, 0, ContactNO);
    StoreElement("L1", 0, 7, 0, Lamp);
    Wire(0, 0, 7);
    StoreElement("", 1, 0, 0, ContactNC); // after a dead lamp
    StoreElement("", 2, 0, 0, LimitSwitchNO);
    uint8_t closed = 9, open = 9;
    Run({{400, [&] { closed = At(1, 0)->Idle, open = At(2, 0)->Idle; }}}, 401);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(open, 1);
}

TEST_F(Sim, ACircuitWithoutNodesRunsOnItsElements)
{
    StoreElement("", 0, 0, 0, LimitSwitchNC);
    StoreElement("L1", 0, 7, 0, Lamp);
    Wire(0, 0, 7);
    ASSERT_EQ(Node_list, nullptr);
    uint8_t lamp = 9;
    Run({{400, [&] { lamp = At(0, 7)->Idle; }}}, 401);
    EXPECT_EQ(lamp, 0);
}

// A new cycle starts from the phase rail, not from the last column's state.
TEST_F(Sim, ALiveLastColumnDoesNotFeedTheFirstOneBelowRowZero)
{
    StoreElement("", 0, 2, 0, ContactNC); // nothing above it
    StoreElement("L1", 0, 7, 0, Lamp);
    Wire(0, 2, 7);
    StoreElement("", 1, 0, 0, ContactNC);
    StoreElement("L2", 1, 7, 0, Lamp);
    Wire(1, 0, 7);
    uint8_t first = 9, last = 9;
    Run({{1000, [&] { first = At(0, 7)->Idle, last = At(1, 7)->Idle; }}}, 1001);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(first, 1);
}

// ---- the mended scan rules --------------------------------------------------------------
// A closed limit switch in row 0 of column 0 and a lamp on the neutral row of column 1;
// each case joins them in a way that looks connected and is not, or its twin that is.
struct LampCase {
    std::function<void()> wire;
    uint8_t lamp;
    const char *why;
};

// clang-format off
const LampCase LampCases[] = {
    {[] { AddConnection(1, 1, 2, 1); AddConnection(1, 4, 2, 4); NodeWire(2, 4, 7); }, 1,
     "the wire down to the lamp starts at a node the switch never reaches"},
    {[] { AddConnection(1, 1, 2, 1); AddConnection(1, 4, 2, 4); Wire(0, 0, 4);
          NodeWire(2, 4, 7); }, 0,
     "twin: the switch wired down to the lower connection"},
    {[] { AddConnection(1, 3, 2, 3); NodeWire(2, 3, 7); }, 1,
     "a node two rows under the switch is not at its bottom"},
    {[] { AddConnection(1, 3, 2, 3); Wire(0, 0, 3); NodeWire(2, 3, 7); }, 0,
     "twin: the switch's wire ends at that node"},
    {[] { AddConnection(1, 1, 2, 1); }, 1, "no wire runs down from the far node"},
    {[] { AddConnection(1, 1, 2, 1); NodeWire(2, 1, 7); }, 0,
     "twin: the far node wired down to the lamp"},
};
// clang-format on

using LampLights = WithCases<Sim, LampCase>;

TEST_P(LampLights, OnlyThroughWiresThatTouch)
{
    const LampCase &c = GetParam();
    StoreElement("", 0, 0, 0, LimitSwitchNC);
    StoreElement("L1", 1, 7, 0, Lamp);
    c.wire();
    uint8_t lamp = 9;
    int lead = -1;
    Run({{2000, [&] { lamp = At(1, 7)->Idle, lead = Pixel(180, 31 + 36 * 7); }}}, 2001);
    EXPECT_EQ(lamp, c.lamp) << c.why;
    EXPECT_EQ(lead, c.lamp == 0 ? GREEN : WHITE) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Sim, LampLights, ::testing::ValuesIn(LampCases), NamedByWhy());

// ---- clicks ---------------------------------------------------------------------------

TEST_F(Sim, ClickingALimitSwitchTurnsItAndItsColumn)
{
    StoreElement("", 0, 0, 0, LimitSwitchNO);
    StoreElement("L1", 0, 7, 0, Lamp);
    Wire(0, 0, 7);
    std::vector<Step> steps;
    uint8_t kind[3], lamp[3];
    int white[3];
    auto look = [&](int i) {
        return [&, i] {
            kind[i] = At(0, 0)->Kind, lamp[i] = At(0, 7)->Idle;
            white[i] = IconCount(0, 0, WHITE);
        };
    };
    steps.push_back({300, look(0)});
    Click(steps, 400, 0, 0);
    steps.push_back({800, look(1)});
    Click(steps, 900, 0, 0);
    steps.push_back({1300, look(2)});
    Run(steps, 1301);
    EXPECT_EQ(kind[0], LimitSwitchNO);
    EXPECT_EQ(lamp[0], 1);
    EXPECT_EQ(kind[1], LimitSwitchNC);
    EXPECT_EQ(lamp[1], 0);
    EXPECT_EQ(white[1], 0) << "the closed switch is drawn in its green form";
    EXPECT_EQ(kind[2], LimitSwitchNO);
    EXPECT_EQ(lamp[2], 1);
    EXPECT_EQ(white[2], white[0]) << "back to the open switch's white icon";
    EXPECT_EQ(At(0, 0)->Kind, LimitSwitchNO);
}

// Every kind a hand works turns at a click, and what it feeds follows: the overload
// trips and its coil drops as a push-button's would.
struct ClickCase {
    uint8_t kind;
    const char *why;
};

// clang-format off
const ClickCase ClickCases[] = {
    {LimitSwitchNO,    "a limit switch, open at rest"},
    {LimitSwitchNC,    "a limit switch, closed at rest"},
    {ThermalContactNO, "a thermal overload contact, open at rest"},
    {ThermalContactNC, "a thermal overload contact, closed at rest: the overload trips"},
    {PushButtonNO,     "a push-button, open at rest"},
    {PushButtonNC,     "a push-button, closed at rest"},
};
// clang-format on

using AClick = WithCases<Sim, ClickCase>;

TEST_P(AClick, OperatesTheElementAndWhatItFeeds)
{
    const ClickCase &c = GetParam();
    StoreElement("F1", 0, 0, 0, c.kind);
    StoreElement("K1", 0, 7, 0, Coil);
    Wire(0, 0, 7);
    std::vector<Step> steps;
    uint8_t coil[2] = {9, 9}, kind = 0;
    steps.push_back({300, [&] { coil[0] = At(0, 7)->Idle; }});
    Click(steps, 400, 0, 0);
    steps.push_back({800, [&] { coil[1] = At(0, 7)->Idle, kind = At(0, 0)->Kind; }});
    Run(steps, 801);
    const bool open = c.kind <= PushButtonNO;
    EXPECT_EQ(coil[0], open ? 1 : 0) << c.why << ": at rest";
    EXPECT_EQ(coil[1], open ? 0 : 1) << c.why << ": after the click";
    EXPECT_NE(kind, c.kind) << c.why << ": drawn in its other form";
}

INSTANTIATE_TEST_SUITE_P(Sim, AClick, ::testing::ValuesIn(ClickCases), NamedByWhy());

struct EndCase {
    std::function<void()> act;
    bool ends;
    const char *why;
};

// clang-format off
const EndCase EndCases[] = {
    {[] { FeedMouse(400, 330, 2); }, true,  "the right button alone"},
    {[] { FeedKey('q'); },           true,  "the key q"},
    {[] { FeedKey('Q'); },           false, "a capital Q is no end"},
    {[] { FeedMouse(400, 330, 3); }, false, "both buttons are no end"},
};
// clang-format on

using RunEnd = WithCases<Sim, EndCase>;

TEST_P(RunEnd, OnlyRightAloneOrLowerCaseQEndsTheRun)
{
    const EndCase &c = GetParam();
    StoreElement("", 0, 0, 0, ContactNC);
    long ended = Run({{200, c.act}, {300, [] { FeedMouse(400, 330, 0); }}}, 3000);
    if (c.ends)
        EXPECT_LT(ended, 300) << c.why;
    else
        EXPECT_GE(ended, 3000) << c.why;
    EXPECT_FALSE(SimRequested) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Sim, RunEnd, ::testing::ValuesIn(EndCases), NamedByWhy());

// ---- coils and their contacts ------------------------------------------------------------

struct CoilCase {
    uint8_t first, second; // the switches over the two coils named K1
    uint8_t lamp_no, lamp_nc;
    const char *why;
};

// clang-format off
const CoilCase CoilCases[] = {
    {LimitSwitchNC, LimitSwitchNO, 0, 1, "the first coil live: both contacts turn"},
    {LimitSwitchNO, LimitSwitchNC, 1, 0, "only the second coil live: neither turns"},
};
// clang-format on

using FirstCoil = WithCases<Sim, CoilCase>;

TEST_P(FirstCoil, OfANameDrivesAllItsContacts)
{
    const CoilCase &c = GetParam();
    StoreElement("", 0, 0, 0, c.first);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("", 1, 0, 0, c.second);
    StoreElement("K1", 1, 7, 0, CoilTwoStrokes);
    StoreElement("K1", 2, 0, 0, ContactNO);
    StoreElement("A", 2, 7, 0, Lamp);
    StoreElement("K1", 3, 0, 0, ContactNC);
    StoreElement("B", 3, 7, 0, Lamp);
    for (int column = 0; column < 4; column++)
        Wire(column, 0, 7);
    uint8_t a = 9, b = 9;
    Run({{2000, [&] { a = At(2, 7)->Idle, b = At(3, 7)->Idle; }}}, 2001);
    EXPECT_EQ(a, c.lamp_no) << c.why;
    EXPECT_EQ(b, c.lamp_nc) << c.why;
    EXPECT_EQ(At(2, 0)->Kind, ContactNO) << "rest form after the run";
}

INSTANTIATE_TEST_SUITE_P(Sim, FirstCoil, ::testing::ValuesIn(CoilCases), NamedByWhy());

TEST_F(Sim, ContactsReturnWhenTheirCoilLosesPotential)
{
    StoreElement("", 0, 0, 0, LimitSwitchNC);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K1", 1, 0, 0, ContactNO);
    StoreElement("A", 1, 7, 0, Lamp);
    Wire(0, 0, 7);
    Wire(1, 0, 7);
    uint8_t kind[2], lamp[2];
    std::vector<Step> steps = {{500, [&] { kind[0] = At(1, 0)->Kind, lamp[0] = At(1, 7)->Idle; }}};
    Click(steps, 600, 0, 0);
    steps.push_back({1200, [&] { kind[1] = At(1, 0)->Kind, lamp[1] = At(1, 7)->Idle; }});
    Run(steps, 1201);
    EXPECT_EQ(kind[0], ContactNC);
    EXPECT_EQ(lamp[0], 0);
    EXPECT_EQ(kind[1], ContactNO);
    EXPECT_EQ(lamp[1], 1);
}

// ---- timers -----------------------------------------------------------------------------
// A closed limit switch feeds timer T1 in column 0; T1's contact in column 1 feeds a lamp.
class SimTimer : public Sim
{
  protected:
    void Build(uint8_t timer, int delay, uint8_t contact)
    {
        ClearCircuit();
        StoreElement("", 0, 0, 0, LimitSwitchNC);
        StoreElement("T1", 0, 7, delay, timer);
        StoreElement("T1", 1, 0, 0, contact);
        StoreElement("L1", 1, 7, 0, Lamp);
        Wire(0, 0, 7);
        Wire(1, 0, 7);
    }
    // The lamp's state at each clock reading: the clock is set at poll 500 k and the
    // lamp read 400 polls later. A negative reading clicks the switch instead.
    std::vector<int> LampAt(uint32_t start, const std::vector<int64_t> &clocks)
    {
        TestClock = start;
        std::vector<int> lamp(clocks.size(), -1);
        std::vector<Step> steps;
        for (size_t k = 0; k < clocks.size(); k++) {
            long p = 500 * long(k + 1);
            if (clocks[k] < 0) {
                Click(steps, p, 0, 0);
                continue;
            }
            uint32_t t = uint32_t(clocks[k]);
            steps.push_back({p, [t] { TestClock = t; }});
            steps.push_back({p + 400, [&lamp, k] { lamp[k] = At(1, 7)->Idle; }});
        }
        Run(steps, 500 * long(clocks.size() + 1));
        return lamp;
    }
};

TEST_F(SimTimer, OnDelayReachesItsTargetInWholeSeconds)
{
    struct Case {
        uint32_t start;
        int delay;
        uint32_t before, at;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {Clock(10, 0, 0, 70), 5, Clock(10, 0, 4, 99), Clock(10, 0, 5, 0),
         "4.3 s after 10:00:00.70: hundredths are not compared"},
        {Clock(10, 59, 55, 0), 10, Clock(11, 0, 4, 99), Clock(11, 0, 5, 0),
         "seconds carry into minutes and hours"},
        {Clock(23, 59, 58, 0), 5, Clock(0, 0, 2, 99), Clock(0, 0, 3, 0),
         "a target past midnight is still reached after the delay"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Build(OnDelayTimer, c.delay, OnDelayContactNO);
        std::vector<int> lamp = LampAt(c.start, {c.start, c.before, c.at, -1, c.at});
        EXPECT_EQ(lamp[0], 1) << c.why;
        EXPECT_EQ(lamp[1], 1) << c.why;
        EXPECT_EQ(lamp[2], 0) << c.why;
        EXPECT_EQ(lamp[4], 1) << c.why << ": released as soon as the timer loses potential";
    }
}

TEST_F(SimTimer, AMidnightPassedBeforeTheStartIsNoDayAhead)
{
    // The run begins before midnight and the timer starts after it.
    Build(OnDelayTimer, 5, OnDelayContactNO);
    StoreElement("", 0, 0, 0, LimitSwitchNO);
    std::vector<int> lamp = LampAt(
        Clock(23, 59, 59, 0), {Clock(0, 0, 10, 0), -1, Clock(0, 0, 14, 99), Clock(0, 0, 15, 0)});
    EXPECT_EQ(lamp[2], 1);
    EXPECT_EQ(lamp[3], 0);
}

// The time of day set back or forward while an on-delay runs (a time server's step, the
// end of summer time, a user at the clock): the timer still runs out after its delay,
// no later and no sooner.
TEST_F(SimTimer, AClockSetDuringARunNeitherHoldsNorFiresATimer)
{
    struct Case {
        int32_t jump; // hundredths
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {-10,          "a time server steps the clock back a tenth of a second"},
        {-360000,      "summer time ends: the hour comes again"},
        {360000,       "summer time begins: an hour is skipped"},
        {-7200000,     "twenty hours back: no midnight has passed"},
        {1000,         "ten seconds forward, past the target"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Build(OnDelayTimer, 5, OnDelayContactNO);
        TestClock = Clock(10, 0, 0, 0);
        std::vector<int> lamp(4, -1);
        auto read = [&lamp](size_t k) { return [&lamp, k] { lamp[k] = At(1, 7)->Idle; }; };
        // The timer starts at 10:00:00 and the clock is set at 10:00:01; 3.99 s later
        // by the clock set, then 4 s later.
        std::vector<Step> steps = {
            {400, read(0)},
            {500, [] { TestClock = Clock(10, 0, 1, 0); }},
            {600, [&c] { TestClockJump(c.jump); }},
            {1000, read(1)},
            {1100, [] { TestClock = uint32_t(TestClock + 399); }},
            {1500, read(2)},
            {1600, [] { TestClock = uint32_t(TestClock + 1); }},
            {2000, read(3)},
        };
        Run(steps, 2100);
        EXPECT_EQ(lamp[0], 1) << c.why;
        EXPECT_EQ(lamp[1], 1) << c.why << ": the jump finishes nothing";
        EXPECT_EQ(lamp[2], 1) << c.why << ": 4.99 s of its 5";
        EXPECT_EQ(lamp[3], 0) << c.why << ": 5 s after its start, whatever the clock says";
    }
}

TEST_F(SimTimer, OffDelayHoldsWhileLiveAndRunsOutAfterIt)
{
    Build(OffDelayTimer, 3, OffDelayContactNO);
    std::vector<int> lamp = LampAt(
        Clock(10, 0, 0, 0), {Clock(10, 0, 0, 0), -1, Clock(10, 0, 2, 99), Clock(10, 0, 3, 0)});
    EXPECT_EQ(lamp[0], 0) << "actuated as soon as the timer is live";
    EXPECT_EQ(lamp[2], 0) << "still within the delay after losing potential";
    EXPECT_EQ(lamp[3], 1);
}

TEST_F(SimTimer, IntervalTimerActuatesItsContactsForTheDelay)
{
    Build(IntervalTimer, 2, ContactNO);
    std::vector<int> lamp =
        LampAt(Clock(10, 0, 0, 0), {Clock(10, 0, 0, 0), Clock(10, 0, 1, 99), Clock(10, 0, 2, 0)});
    EXPECT_EQ(lamp[0], 0);
    EXPECT_EQ(lamp[1], 0);
    EXPECT_EQ(lamp[2], 1);
    // The plain contact became the timer's contact for good, and is drawn as before.
    EXPECT_EQ(At(1, 0)->OrigKind, IntervalContactNO);
    EXPECT_EQ(At(1, 0)->Kind, IntervalContactNO);
}

TEST_F(SimTimer, PulseTimerRunsToItsTargetOnceStarted)
{
    Build(PulseTimer, 3, ContactNO);
    StoreElement("", 0, 0, 0, LimitSwitchNO);
    std::vector<int> lamp =
        LampAt(Clock(10, 0, 0, 0), {Clock(10, 0, 0, 0), -1, Clock(10, 0, 1, 0), -1,
                                    Clock(10, 0, 2, 99), Clock(10, 0, 3, 0)});
    EXPECT_EQ(lamp[0], 1) << "not started while the switch is open";
    EXPECT_EQ(lamp[2], 0) << "started when the switch closed";
    EXPECT_EQ(lamp[4], 0) << "opening the switch again does not stop it";
    EXPECT_EQ(lamp[5], 1);
    EXPECT_EQ(At(1, 0)->OrigKind, PulseContactNO);
}

// ---- contacts back at rest --------------------------------------------------------------
// Each group of contacts the run tells apart, driven from an open limit switch in column 0
// through its coil or timer X1: the switch is closed, then opened again. An on-delay
// timer is given its delay while live; off-delay and pulse timers run on after the drop
// and are given theirs after it.
struct RestCase {
    uint8_t driver, contact;
    bool time_to_actuate, runs_on;
    const char *why;
};

// clang-format off
const RestCase RestCases[] = {
    {OnDelayTimer,  OnDelayContactNO,  true,  false, "on-delay contact, open at rest"},
    {OnDelayTimer,  OnDelayContactNC,  true,  false, "on-delay contact, closed at rest"},
    {OffDelayTimer, OffDelayContactNO, false, true,  "off-delay contact, open at rest"},
    {OffDelayTimer, OffDelayContactNC, false, true,  "off-delay contact, closed at rest"},
    {IntervalTimer, ContactNO,         false, false, "interval contact, its timer dropped in time"},
    {IntervalTimer, ContactNC,         false, false, "interval contact closed at rest"},
    {PulseTimer,    ContactNO,         false, true,  "pulse contact, open at rest"},
    {PulseTimer,    ContactNC,         false, true,  "pulse contact, closed at rest"},
    {Coil,          ContactNO,         false, false, "plain contact, open at rest"},
    {Coil,          ContactNC,         false, false, "plain contact, closed at rest"},
};
// clang-format on

using ContactAtRest = WithCases<Sim, RestCase>;

TEST_P(ContactAtRest, ComesBackWhenItsDriverDrops)
{
    const RestCase &c = GetParam();
    StoreElement("", 0, 0, 0, LimitSwitchNO);
    StoreElement("X1", 0, 7, 5, c.driver);
    StoreElement("X1", 1, 0, 0, c.contact);
    StoreElement("L1", 1, 7, 0, Lamp);
    Wire(0, 0, 7);
    Wire(1, 0, 7);
    TestClock = Clock(10, 0, 0, 0);
    // Whether the contact is actuated: its kind is the other form of its own.
    auto actuated = [] { return int(At(1, 0)->Kind != At(1, 0)->OrigKind); };
    int at_rest = -1, live = -1, dropped = -1, later = -1;
    std::vector<Step> steps = {{500, [&] { at_rest = actuated(); }}};
    Click(steps, 600, 0, 0);
    if (c.time_to_actuate)
        steps.push_back({1000, [] { TestClock = Clock(10, 0, 6, 0); }});
    steps.push_back({1400, [&] { live = actuated(); }});
    Click(steps, 1500, 0, 0);
    steps.push_back({1900, [&] { dropped = actuated(); }});
    steps.push_back({2000, [] { TestClock = Clock(10, 0, 20, 0); }});
    steps.push_back({2400, [&] { later = actuated(); }});
    Run(steps, 2500);
    EXPECT_EQ(at_rest, 0) << c.why;
    EXPECT_EQ(live, 1) << c.why << ": actuated while its driver is live";
    EXPECT_EQ(dropped, c.runs_on ? 1 : 0) << c.why << ": when its driver drops";
    EXPECT_EQ(later, 0) << c.why << ": at rest once its time has run out";
}

INSTANTIATE_TEST_SUITE_P(Sim, ContactAtRest, ::testing::ValuesIn(RestCases), NamedByWhy());

TEST_F(Sim, AContactNamedLikeAnIntervalTimerIsDrawnAsBefore)
{
    StoreElement("T1", 0, 0, 0, ContactNO);
    StoreElement("T1", 0, 7, 5, IntervalTimer);
    Refresh();
    std::vector<uint8_t> before(GraphPage(1), GraphPage(1) + 640 * 350);
    Run({}, 300);
    EXPECT_EQ(At(0, 0)->OrigKind, IntervalContactNO);
    int differ = 0;
    for (int y = 33; y <= 62; y++)
        for (int x = 90; x <= 130; x++)
            differ += GraphPage(1)[y * 640 + x] != before[y * 640 + x];
    EXPECT_EQ(differ, 0);
}

// ---- the run display on a scrolled view ---------------------------------------------------
// One live item redrawn on its own: where its green lands, and where the drawing stops.
TEST_F(Sim, SingleRedrawsFollowTheScrolledView)
{
    struct Pixel3 {
        int x, y, colour;
    };
    struct Case {
        int column_page, row_page;
        Element element;    // drawn when its Kind is not 0
        Node node, partner; // drawn when the node's x is not 0
        int greens;         // green pixels on the whole page; -1: not counted
        std::vector<Pixel3> pixels;
        const char *why;
    };
    auto element = [](int x, int y, int downcon) {
        Element e = {};
        e.Posx = int16_t(x), e.Posy = int16_t(y), e.Downcon = uint16_t(downcon);
        e.Kind = e.OrigKind = Coil;
        return e;
    };
    auto node = [](int x, int y, int downcon) {
        Node n = {};
        n.x = uint16_t(x), n.y = uint16_t(y), n.downcon = uint16_t(downcon);
        return n;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, element(0, 6, 10), {}, {}, 76, {{110, 30, GREEN}, {110, 105, GREEN}},
         "an element of the page above: only its wire, from y 30 to 36*2 + 33"},
        {0, 1, element(0, 9, 20), {}, {}, -1,
         {{110, 66, GREEN}, {110, 318, GREEN}, {110, 319, BLACK}, {110, 340, BLACK}},
         "a wire beyond the view ends at its bottom row line"},
        {0, 1, {}, node(1, 6, 10), node(2, 6, 6), 76, {{40 + 70, 30, GREEN}, {110, 105, GREEN}},
         "a node of the page above: only its wire"},
        {1, 0, {}, node(9, 1, 1), node(10, 1, 1), -1,
         {{150, 65, GREEN}, {178, 65, GREEN},  {179, 65, BLACK}},
         "one page right: the wire runs between view-relative positions"},
        {1, 0, {}, node(9, 1, 1), node(11, 3, 3), -1,
         {{200, 65, GREEN}, {227, 100, GREEN}, {248, 137, GREEN}, {249, 137, BLACK}},
         "a route to a lower partner turns down short of its column"},
        {1, 0, {}, node(16, 1, 1), node(17, 1, 1), -1,
         {{628, 65, GREEN}, {629, 65, BLACK},  {639, 65, BLACK}},
         "a route to a partner off the page stops at the drawing area"},
        {1, 0, {}, node(8, 1, 1), node(9, 1, 1), -1, {{50, 65, GREEN}, {108, 65, GREEN}},
         "a route between two nodes on the page is not cut"},
    };
    // clang-format on
    for (const Case &c : cases) {
        ViewColumnPage = int16_t(c.column_page);
        ViewRowPage = int16_t(c.row_page);
        cleardevice();
        Element e = c.element;
        Node n = c.node, p = c.partner;
        n.Partner = &p;
        p.Partner = &n;
        if (e.Kind != 0)
            RedrawElementState(&e);
        if (n.x != 0)
            RedrawNodeState(&n);
        if (c.greens >= 0) {
            EXPECT_EQ(Count(0, 0, 639, 349, GREEN), c.greens) << c.why;
        }
        for (const Pixel3 &px : c.pixels)
            EXPECT_EQ(Pixel(px.x, px.y), px.colour) << c.why << " at " << px.x << "," << px.y;
    }
}

// ---- verification -----------------------------------------------------------------------

class SimVerify : public Sim
{
  protected:
    void SetUp() override
    {
        Sim::SetUp();
        StoreElement("", 0, 0, 0, LimitSwitchNC);
        StoreElement("L1", 0, 7, 0, Lamp);
        Wire(0, 0, 7);
        StoreElement("", 1, 0, 0, LimitSwitchNO);
        StoreElement("L2", 1, 7, 0, Lamp);
        Wire(1, 0, 7);
    }
    static void Entry(int i, const char *name, uint8_t expected)
    {
        SetName(&VerifyList[i].name, name);
        VerifyList[i].expected = expected;
    }
    // Runs, answering the message box with Enter; the poll at which it was first
    // seen (-1: never), and the poll at which the run returned.
    long RunAnswering(long end, long *ended)
    {
        long seen = -1;
        std::vector<Step> steps;
        for (long p = 1; p < end; p++)
            steps.push_back({p, [&] {
                                 if (seen < 0 && Pixel(260, 140) == LIGHTGRAY) {
                                     seen = TestPolls;
                                     FeedKey(13);
                                 }
                             }});
        *ended = Run(steps, end);
        return seen;
    }
};

TEST_F(SimVerify, ConfirmedWhenEveryFilledEntryIsReached)
{
    VerifyActive = true;
    Entry(2, "L1", 0);
    Entry(6, "L2", 1);
    long ended;
    EXPECT_GE(RunAnswering(5000, &ended), 0);
    EXPECT_LT(ended, 5000) << "the run ended by itself";
    EXPECT_FALSE(SimRequested);
    EXPECT_FALSE(VerifyOk) << "checked once more after the reset";
    EXPECT_EQ(At(0, 7)->Idle, 1) << "rest state";
    EXPECT_EQ(Pixel(110, 31), WHITE) << "drawn at rest";
    EXPECT_TRUE(VerifyActive);

    // The next run starts again from actual states of 1.
    uint8_t actual = 9;
    VerifyActive = false;
    Run({{1, [&] { actual = VerifyList[2].actual; }}}, 2);
    EXPECT_EQ(actual, 1);
}

TEST_F(SimVerify, NotConfirmedWhileAnEntryDiffers)
{
    VerifyActive = true;
    Entry(0, "L1", 0);
    Entry(1, "L2", 0);
    long ended;
    EXPECT_EQ(RunAnswering(3000, &ended), -1);
    EXPECT_GE(ended, 3000);
}

TEST_F(SimVerify, NeverCheckedWhileInactive)
{
    Entry(0, "L1", 0);
    long ended;
    EXPECT_EQ(RunAnswering(3000, &ended), -1);
    EXPECT_GE(ended, 3000);
}

TEST_F(SimVerify, AnOffEntryIsConfirmedByTheFirstLoad)
{
    VerifyActive = true;
    Entry(0, "ZZ", 1); // no element has the name: its actual state stays 1
    long ended;
    long seen = RunAnswering(3000, &ended);
    // The first pass takes the switch, the second the first load.
    EXPECT_GE(seen, 0);
    EXPECT_LT(seen, 10);
}

// ---- faults ---------------------------------------------------------------------------

// The direct-on-line starter of the examples: thermal F1 and stop S0 (closed), start S1
// down to coil K1; K1's contact beside S1 holds it in, its contact in column 2 lights H1.
void DirectOnLine()
{
    StoreElement("F1", 0, 0, 0, ThermalContactNC);
    StoreElement("S0", 0, 1, 0, PushButtonNC);
    StoreElement("S1", 0, 2, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K1", 1, 2, 0, ContactNO);
    StoreElement("K1", 2, 0, 0, ContactNO);
    StoreElement("H1", 2, 7, 0, Lamp);
    Wire(0, 2, 7);
    Wire(2, 0, 7);
    AddConnection(1, 2, 2, 2);
    AddConnection(1, 3, 2, 3);
}

Fault ElementFaultAt(int column, int row, FaultType kind)
{
    return {{false, uint16_t(column), uint16_t(row), 0, 0}, kind};
}

Fault WireFaultAt(int x1, int y1, int x2, int y2)
{
    return {{true, uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2)}, Broken};
}

struct FaultCase {
    std::vector<Fault> faults;
    // K1 at rest, with S1 pressed, after S1 is let go, after S0 is pressed; H1 with K1 held.
    const char *k1, *h1_held;
    const char *why;
};

// clang-format off
const FaultCase FaultCases[] = {
    {{},                                        "-++-",  "+", "without faults the starter holds and stops"},
    {{ElementFaultAt(0, 0, StaysOpen)},         "----",  "-", "the thermal contact stays open: nothing starts"},
    {{ElementFaultAt(0, 1, StaysClosed)},       "-+++",  "+", "the stop button welded: nothing stops K1"},
    {{ElementFaultAt(0, 2, StaysOpen)},         "----",  "-", "the start button stays open"},
    {{ElementFaultAt(0, 2, StaysClosed)},       "+++-",  "+", "the start button welded: K1 pulls in at once"},
    {{ElementFaultAt(0, 7, Burnt)},             "----",  "-", "a burnt coil never pulls in, nor lights H1"},
    {{ElementFaultAt(1, 2, StaysOpen)},         "-+--",  "-", "the holding contact stays open: K1 drops with S1"},
    {{ElementFaultAt(1, 2, StaysClosed)},       "+++-",  "+", "the holding contact welded: K1 feeds itself"},
    {{ElementFaultAt(2, 0, StaysOpen)},         "-++-",  "-", "the lamp's contact stays open"},
    {{ElementFaultAt(2, 7, Burnt)},             "-++-",  "-", "a burnt lamp never lights"},
    {{WireFaultAt(1, 2, 2, 2)},                 "-+--",  "-", "a broken wire above the holding contact"},
    {{WireFaultAt(1, 3, 2, 3)},                 "-+--",  "-", "a broken wire below the holding contact"},
};
// clang-format on

using FaultRun = WithCases<Sim, FaultCase>;

TEST_P(FaultRun, TheStarterDoesWhatItsFaultsLet)
{
    const FaultCase &c = GetParam();
    DirectOnLine();
    for (const Fault &f : c.faults)
        ASSERT_TRUE(AddFault(f.place, f.kind));
    std::string k1, h1;
    auto look = [&] { k1 += At(0, 7)->Idle == 0 ? '+' : '-'; };
    std::vector<Step> steps;
    steps.push_back({600, look});
    Click(steps, 700, 0, 2); // S1 pressed
    steps.push_back({1500, look});
    Click(steps, 1600, 0, 2); // S1 let go
    steps.push_back({2400, [&] {
                         look();
                         h1 += At(2, 7)->Idle == 0 ? '+' : '-';
                     }});
    Click(steps, 2500, 0, 1); // S0 pressed
    steps.push_back({3300, look});
    Run(steps, 3301);
    EXPECT_EQ(k1, c.k1);
    EXPECT_EQ(h1, c.h1_held);
    Faults = {};
}
INSTANTIATE_TEST_SUITE_P(Sim, FaultRun, ::testing::ValuesIn(FaultCases), NamedByWhy());

TEST_F(Sim, ABurntTimerNeverStartsItsContacts)
{
    StoreElement("", 0, 0, 0, PushButtonNC);
    StoreElement("T1", 0, 7, 5, OnDelayTimer);
    StoreElement("T1", 1, 0, 0, OnDelayContactNO);
    StoreElement("H1", 1, 7, 0, Lamp);
    Wire(0, 0, 7);
    Wire(1, 0, 7);
    ASSERT_TRUE(AddFault(ElementPlace(At(0, 7)), Burnt));
    uint8_t timer = 0, lamp = 0;
    TestClock = Clock(10, 0, 0, 0);
    Run({{300, [] { TestClock = Clock(10, 0, 30, 0); }},
         {900, [&] { timer = At(0, 7)->TgtHour, lamp = At(1, 7)->Idle; }}},
        901);
    EXPECT_EQ(timer, TimerIdle);
    EXPECT_EQ(lamp, 1);
    Faults = {};
}

TEST_F(Sim, AnExerciseShowsLoadsButNoPotentialOnContactsOrWires)
{
    DirectOnLine();
    ASSERT_TRUE(AddFault(ElementPlace(At(2, 7)), Burnt));
    int contact_green = -1, lamp_green = -1, coil_green = -1, wire_green = -1;
    bool explaining = true;
    std::vector<Step> steps;
    steps.push_back({100, [] { FeedKey('e'); }});
    steps.push_back({200, [&] { explaining = Explaining; }});
    Click(steps, 300, 0, 2);
    steps.push_back({1200, [&] {
                         contact_green = IconCount(0, 0, GREEN) + IconCount(0, 1, GREEN);
                         coil_green = IconCount(0, 7, GREEN);
                         lamp_green = IconCount(2, 7, GREEN);
                         wire_green = Count(40 + 70 * 1 + 3, 29 + 36 * 2, 40 + 70 * 2 - 3,
                                            29 + 36 * 2, GREEN);
                     }});
    Run(steps, 1201);
    EXPECT_EQ(contact_green, 0) << "contacts stay white though they carry potential";
    EXPECT_EQ(wire_green, 0) << "so do wires";
    EXPECT_GT(coil_green, 0) << "a coil that pulls in shows it";
    EXPECT_EQ(lamp_green, 0) << "the burnt lamp stays dark";
    EXPECT_FALSE(explaining) << "explaining a load would name the fault";
    Faults = {};
}

// ---- the voltage tester -----------------------------------------------------------------

// Between two node positions, with the circuit as a run leaves its contacts.
struct ReadingCase {
    std::function<void()> build;
    uint16_t ax, ay, bx, by;
    int volts;
    const char *why;
};

// A series circuit: closed C1, open C2 below it, coil K9 on the neutral row.
void Series()
{
    StoreElement("C1", 0, 0, 0, ContactNC);
    StoreElement("C2", 0, 1, 0, ContactNO);
    StoreElement("K9", 0, 7, 0, Coil);
    Wire(0, 1, 7);
}

// Closed C1 across to a wire and down to lamp H9: C1 (0,0), wire (1,1)-(2,1), H9 (1,7).
void LampBranch()
{
    StoreElement("C1", 0, 0, 0, ContactNC);
    StoreElement("H9", 1, 7, 0, Lamp);
    AddConnection(1, 1, 2, 1);
    Node_list->Next->downcon = 7; // (2,1) down to the lamp's row
}

// clang-format off
const ReadingCase ReadingCases[] = {
    {Series, 1, 1, 1, 2, 230, "the full voltage across the open contact of a series circuit"},
    {Series, 1, 0, 1, 1, 0, "none across a closed contact"},
    {Series, 1, 2, 1, 8, 0, "none across the coil behind the open contact"},
    {Series, 1, 0, 1, 8, 230, "the supply between the rails"},
    {Series, 5, 0, 5, 8, 230, "the supply between the rails where nothing stands on them"},
    {Series, 5, 0, 1, 2, 230, "the phase rail where nothing stands, against the open contact's foot"},
    {[] { Series(); AddFault(ElementPlace(At(0, 1)), StaysClosed); },
     1, 7, 1, 8, 230, "across a working load"},
    {LampBranch, 1, 1, 2, 1, 0, "none across a whole wire"},
    {[] { LampBranch(); AddFault(WirePlace(Node_list), Broken); },
     1, 1, 2, 1, 230, "the full voltage across a broken wire before the load"},
    {[] { LampBranch(); AddFault(WirePlace(Node_list), Broken); },
     2, 1, 2, 8, 0, "none across the load behind it"},
    {[] { LampBranch(); AddFault(ElementPlace(At(1, 7)), Burnt); },
     2, 7, 2, 8, 230, "the full voltage across a burnt lamp"},
    {[] { Series(); StoreElement("C3", 2, 0, 0, ContactNO); StoreElement("C4", 2, 1, 0, ContactNC);
          StoreElement("H9", 2, 7, 0, Lamp); Wire(2, 1, 7); },
     3, 1, 3, 2, 0, "none between two points of a dead branch"},
    {[] { Series(); AddFault(ElementPlace(At(0, 0)), StaysOpen); },
     1, 1, 1, 2, 0, "two faults in one path: none across the second while the first cuts"},
    {[] { Series(); AddFault(ElementPlace(At(0, 0)), StaysOpen); },
     1, 0, 1, 2, 230, "across both, the full voltage"},
};
// clang-format on

using TesterReads = WithCases<Sim, ReadingCase>;

TEST_P(TesterReads, AsInTheWorkshop)
{
    const ReadingCase &c = GetParam();
    c.build();
    EXPECT_EQ(TesterReading(c.ax, c.ay, c.bx, c.by), c.volts);
    EXPECT_EQ(TesterReading(c.bx, c.by, c.ax, c.ay), c.volts) << "either way round";
    Faults = {};
}
INSTANTIATE_TEST_SUITE_P(Sim, TesterReads, ::testing::ValuesIn(ReadingCases), NamedByWhy());

} // namespace
