// explain_test.cpp: the words of an explanation for each kind of blocker and of the
// cross-reference, and explanations checked against the run's own state on random
// circuits: a live load's paths carry potential from "R" to it, a dark load's blockers
// carry nothing and stand where potential reaches them, and the text names the first.
#include "circuit/circuit.h"
#include "circuit/traversal.h"
#include "editor/view.h"
#include "platform/feed.h"
#include "sim/explain.h"
#include "sim/run.h"
#include "sim/run_pace.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/pointer.h"
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{

Element *At(int column, int row)
{
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posx == column && e->Posy == row)
            return e;
    return nullptr;
}

// A blocker in row 0 over the coil K1, with what drives it in column 1.
struct ReasonCase {
    uint8_t kind;           // the blocker's placed kind
    const char *name;       // and its name
    uint8_t driver;         // the kind that drives it in column 1 (0: none)
    bool worked, driver_on; // the blocker in its other form; its driver energised
    int16_t tgt_hour;       // a timer driver's TgtHour (running: 10)
    const char *text;
};

TEST(Explain, SaysWhyTheFirstBlockerIsOpen)
{
    const ReasonCase cases[] = {
        {PushButtonNC, "S0", 0, true, false, 0, "K1 off: S0 is open (pressed)"},
        {PushButtonNO, "S1", 0, false, false, 0, "K1 off: S1 is open (not pressed)"},
        {LimitSwitchNC, "B1", 0, true, false, 0, "K1 off: B1 is open (operated)"},
        {ThermalContactNO, "F1", 0, false, false, 0, "K1 off: F1 is open (not operated)"},
        {ContactNC, "K2", Coil, true, true, 0, "K1 off: K2 is open (coil K2 is on)"},
        {ContactNO, "K2", Coil, false, false, 0, "K1 off: K2 is open (coil K2 is off)"},
        {ContactNO, "K4", 0, false, false, 0, "K1 off: K4 is open (no coil K4)"},
        {OnDelayContactNO, "KT", OnDelayTimer, false, true, 10,
         "K1 off: KT is open (on-delay, 2.3 s of 5 s)"},
        {OnDelayContactNO, "KT", OnDelayTimer, false, false, TimerIdle,
         "K1 off: KT is open (on-delay, not started)"},
        {OffDelayContactNC, "KT", OffDelayTimer, true, true, TimerHeld,
         "K1 off: KT is open (off-delay, held while fed)"},
        {ContactNC, "KT", IntervalTimer, true, true, 10,
         "K1 off: KT is open (interval, 2.3 s of 5 s)"},
        {OnDelayContactNO, "KX", 0, false, false, 0, "K1 off: KX is open (no timer KX)"},
        {ContactNC, "K3", Coil, false, false, 0, "K1 off: K3 waits for the scan"},
    };
    TestCircuitAtRest();
    SetKindTables();
    for (const ReasonCase &c : cases) {
        StoreElement(c.name, 0, 0, 0, c.kind);
        StoreElement("K1", 0, 7, 0, Coil);
        if (c.driver)
            StoreElement(c.name, 1, 7, 5, c.driver);
        PrepareTraversal();
        LinkContacts();
        Element *blocker = At(0, 0), *driver = At(1, 7);
        blocker->Downcon = 7;
        if (c.worked)
            blocker->Kind = blocker->OrigKind < 8 ? blocker->OrigKind + 8 : blocker->OrigKind - 8;
        if (driver) {
            driver->Idle = c.driver_on ? 0 : 1;
            if (IsTimerKind(driver->OrigKind)) {
                // Started at 10:00:00.70 with 5 s: its target is 10:00:05.70.
                driver->TgtHour = uint8_t(c.tgt_hour);
                driver->TgtMin = 0;
                driver->TgtSec = 5;
                driver->TgtHund = 70;
                driver->TgtDay = 0;
            }
        }
        Explanation why = ExplainLoad(At(0, 7), {10, 0, 3, 0});
        EXPECT_FALSE(why.live) << c.text;
        EXPECT_EQ(why.text, c.text);
        ASSERT_FALSE(why.elements.empty()) << c.text;
        EXPECT_EQ(why.elements[0], blocker) << c.text;
        ClearCircuit();
    }
}

TEST(Explain, FramesOnlyTheFirstOpenElementOfEachPath)
{
    TestCircuitAtRest();
    SetKindTables();
    // Column 0: S0 (closed, live) over S1 (open) over S2 (open) down to K1; column 1 a
    // second path from "R" through an open K2, wired into the node above the coil.
    StoreElement("S0", 0, 0, 0, PushButtonNC);
    StoreElement("S1", 0, 1, 0, PushButtonNO);
    StoreElement("S2", 0, 2, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K2", 1, 0, 0, ContactNO);
    AddConnection(1, 7, 2, 7);
    PrepareTraversal();
    LinkContacts();
    At(0, 0)->Downcon = 1;
    At(0, 1)->Downcon = 2;
    At(0, 2)->Downcon = 7;
    At(1, 0)->Downcon = 7;
    At(0, 0)->Idle = 0;
    Explanation why = ExplainLoad(At(0, 7), {10, 0, 0, 0});
    ASSERT_EQ(why.elements.size(), 2u);
    EXPECT_EQ(why.elements[0], At(0, 1)) << "S1, not S2 behind it";
    EXPECT_EQ(why.elements[1], At(1, 0)) << "K2 on the other path";
    EXPECT_EQ(why.text, "K1 off: S1 is open (not pressed)");
    ClearCircuit();

    StoreElement("K9", 0, 7, 0, Coil);
    EXPECT_EQ(ExplainLoad(data_list, {10, 0, 0, 0}).text, "K9 off: no path from R");
    ClearCircuit();
}

TEST(CrossReference, ListsColumnsByKindWithTheirPages)
{
    struct Place {
        int column;
        uint8_t kind;
        int row = -1; // the top row, or the neutral row for a load
    };
    struct Case {
        std::vector<Place> places; // the first is clicked
        int view_page;
        const char *text;
    } cases[] = {
        {{{0, Coil}, {1, ContactNO}, {2, ContactNC}, {11, ContactNO}},
         0,
         "K1: coil in column 1; contacts in columns 2, 3 and 12 (page 2)"},
        {{{1, ContactNO}, {0, Coil}}, 0, "K1: coil in column 1; contact in column 2"},
        {{{9, ContactNO}, {0, Coil}, {1, ContactNO}},
         1,
         "K1: coil in column 1 (page 1); contacts in columns 2 (page 1) and 10"},
        {{{0, OnDelayTimer}, {3, OnDelayContactNO}},
         0,
         "K1: timer in column 1; contact in column 4"},
        {{{0, Lamp}, {1, PushButtonNO}}, 0, "K1: load in column 1; button or switch in column 2"},
        {{{0, Coil}, {1, Coil}}, 0, "K1: coils in columns 1 and 2"},
        {{{0, Coil}, {1, ContactNO}, {1, ContactNC, 3}},
         0,
         "K1: coil in column 1; contacts in column 2"},
    };
    TestCircuitAtRest();
    for (const Case &c : cases) {
        for (const Place &p : c.places)
            StoreElement("K1", int16_t(p.column),
                         p.row >= 0           ? p.row
                         : IsLoadKind(p.kind) ? 7
                                              : 0,
                         1, p.kind);
        ViewColumnPage = int16_t(c.view_page);
        const Element *clicked = data_list;
        while (clicked->Posx != c.places[0].column)
            clicked = clicked->Next;
        std::vector<const Element *> others;
        EXPECT_EQ(CrossReference(clicked, &others), c.text);
        EXPECT_EQ(others.size(), c.places.size() - 1) << c.text;
        ViewColumnPage = 0;
        ClearCircuit();
    }
    StoreElement("", 0, 0, 0, ContactNO);
    std::vector<const Element *> others;
    EXPECT_EQ(CrossReference(data_list, &others), "") << "a nameless element names nothing";
    ClearCircuit();
}

// Columns of contacts and buttons over a load, some columns joined by wires; names
// drawn from a few so that contacts follow coils of other columns.
void RandomCircuit(std::mt19937 &rng)
{
    const uint8_t inputs[] = {ContactNO, ContactNC, PushButtonNO, PushButtonNC, LimitSwitchNC};
    const char *names[] = {"K1", "K2", "K3"};
    int columns = 2 + int(rng() % 4);
    for (int c = 0; c < columns; c++) {
        int rows = 1 + int(rng() % 4);
        for (int r = 0; r < rows; r++) {
            uint8_t kind = inputs[rng() % 5];
            StoreElement(kind >= PushButtonNO && kind != ContactNC ? "S" : names[rng() % 3], c, r,
                         0, kind);
        }
        StoreElement(names[c % 3], c, 7, 0, c % 2 ? Lamp : Coil);
        if (c > 0 && rng() % 2)
            AddConnection(c, 1 + rng() % 2, c + 1, 1 + rng() % 2);
    }
    // Each element wired down to the next one of its column, the last to the load.
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posy != 7)
            e->Downcon = e->Next && e->Next->Posx == e->Posx ? e->Next->Posy : 7;
}

// Every load of the circuit as it stands in the run, against its explanation.
int CheckLoads(int seed, std::vector<std::string> *faults)
{
    int loads = 0;
    ClockTime now = {10, 0, 0, 0};
    for (const Element *load = data_list; load; load = load->Next) {
        if (!IsLoadKind(load->OrigKind))
            continue;
        Explanation why = ExplainLoad(load, now);
        loads++;
        std::string where =
            "seed " + std::to_string(seed) + " column " + std::to_string(load->Posx);
        if (why.live != (load->Idle == 0))
            faults->push_back(where + ": live differs from the load's state");
        for (const Element *x : why.elements)
            if ((x->Idle == 0) != why.live)
                faults->push_back(where + ": an element marked against its state");
        for (const Node *n : why.nodes)
            if ((n->Idle == 0) != why.live)
                faults->push_back(where + ": a node marked against its state");
        if (why.live)
            continue;
        char name[4];
        NameText(load, name);
        if (why.text.rfind(std::string(name) + " off: ", 0) != 0)
            faults->push_back(where + ": text " + why.text);
        if (!why.elements.empty()) {
            char first[4];
            NameText(why.elements[0], first);
            if (why.text.find(std::string(": ") + first + " ") == std::string::npos)
                faults->push_back(where +
                                  ": the text does not name the first blocker: " + why.text);
            bool open = why.elements[0]->Kind < 16 && OpenKinds[why.elements[0]->Kind];
            if (open != (why.text.find(" is open (") != std::string::npos))
                faults->push_back(where + ": open and text disagree: " + why.text);
        } else if (why.nodes.empty() && why.text != std::string(name) + " off: no path from R") {
            faults->push_back(where + ": nothing framed, yet " + why.text);
        }
    }
    return loads;
}

TEST(Explain, AgreesWithTheRunOnRandomCircuits)
{
    TestCircuitAtRest();
    SetKindTables();
    std::vector<std::string> faults;
    int loads = 0, live = 0;
    for (int seed = 1; seed <= 60; seed++) {
        std::mt19937 rng(seed);
        RandomCircuit(rng);
        Refresh();
        TestPolls = 0;
        // Settled after many cycles: the explanation is read while the run goes on.
        TestOnPoll = [&] {
            if (TestPolls == 3000) {
                loads += CheckLoads(seed, &faults);
                for (const Element *e = data_list; e; e = e->Next)
                    live += IsLoadKind(e->OrigKind) && e->Idle == 0;
                FeedKey('q');
            }
        };
        SimRequested = true;
        RunSimulation();
        TestOnPoll = nullptr;
        ClearCircuit();
    }
    EXPECT_GT(live, 20) << "the circuits should light some loads";
    EXPECT_GT(loads - live, 20) << "and leave others dark";
    EXPECT_TRUE(faults.empty()) << faults.size()
                                << " faults, the first: " << (faults.empty() ? "" : faults[0]);
}

} // namespace
