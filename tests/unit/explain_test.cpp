// explain_test.cpp: explanations checked against the run's own state on random
// circuits: a live load's paths carry potential from "R" to it, a dark load's blockers
// carry nothing and stand where potential reaches them, and the text names the first.
#include "circuit/circuit.h"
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
