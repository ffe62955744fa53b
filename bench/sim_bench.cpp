// sim_bench.cpp: the scan of a circuit that fills 8 column pages (64 columns of seven
// closed contacts over a lamp, each column joined to the next by a wire), one item per
// pass with the mouse and keyboard polled every pass. Goal: at least 10 million items
// a second.
#include "../tests/unit/test_host.h"
#include "circuit/circuit.h"
#include "circuit/view.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "shell/artwork.h"
#include "sim/run.h"
#include "ui/pointer.h"
#include <benchmark/benchmark.h>

static void BuildWideCircuit()
{
    ClearCircuit();
    NeutralRow = 7;
    for (int c = 0; c < 64; c++) {
        for (int r = 0; r < 7; r++)
            StoreElement("", c, r, 0, ContactNC); // each touches the one below
        StoreElement("L", c, 7, 0, Lamp);
    }
    for (int c = 1; c < 64; c++)
        AddConnection(c, 3, c + 1, 3);
}

static void BM_RunScan(benchmark::State &state)
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    setactivepage(1);
    setvisualpage(1);
    BuildArtwork();
    for (int k = 0; k < 16; k++) {
        ClickableKinds[k] = k == 3 || k == 6 || k == 7 || k == 11 || k == 14 || k == 15;
        OpenKinds[k] = k <= 7;
    }
    PointerBackground = TakeImageBlock(10, 7);
    BuildWideCircuit();
    const long polls = 2 * 1000000; // two polls a pass: the key test and the mouse
    long items = 0;
    for (auto _ : state) {
        TestHostReset();
        FeedMouse(630, 345, 0);
        MouseButtons = MouseRead(&MouseX, &MouseY);
        TestPolls = 0;
        TestOnPoll = [&] {
            if (TestPolls == polls)
                FeedKey('q');
        };
        SimRequested = true;
        RunSimulation();
        items += TestPolls / 2;
    }
    TestOnPoll = nullptr;
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    ClearCircuit();
    closegraph();
}
BENCHMARK(BM_RunScan)->Unit(benchmark::kMillisecond)->UseRealTime();
