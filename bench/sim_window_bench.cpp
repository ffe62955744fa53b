// sim_window_bench.cpp: talven-bench-window, the wide-circuit scan (wide_scan.h) on the
// window front end: its polls read the clock, pump SDL events about every millisecond
// and present the picture at up to ~60 Hz. Needs a display; `make bench` runs it under
// xvfb-run. Goal: at least half the rate sim_bench.cpp measures on the test host.
#include "platform/feed.h"
#include "platform/host.h"
#include "front/host_window.h"
#include "wide_scan.h"
#include <benchmark/benchmark.h>
#include <cstdio>

static uint64_t RunStart; // HostWindowPolls() as the timed run began
static bool QuitFed;

// Ends the run as the test host's hook does, at the first look past WideScanPolls; the
// front end looks every 256 polls while busy, so a run overshoots by 255 at most, and
// its items are counted from the polls it really made.
static void EndAtWideScanPolls()
{
    if (!QuitFed && HostWindowPolls() - RunStart >= WideScanPolls) {
        FeedKey('q');
        QuitFed = true;
    }
}

static void BM_RunScanWindow(benchmark::State &state)
{
    OpenWideScan();
    HostWindowOnCheck = EndAtWideScanPolls;
    long items = 0;
    for (auto _ : state) {
        RunStart = HostWindowPolls();
        QuitFed = false;
        RunWideScan();
        items += long(HostWindowPolls() - RunStart) / 2;
    }
    HostWindowOnCheck = nullptr;
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    CloseWideScan();
}
BENCHMARK(BM_RunScanWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    HostWindowStart();
    if (!HostHasDisplay()) {
        fprintf(stderr, "talven-bench-window: no display; run it under xvfb-run\n");
        HostEnd(1);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HostEnd(0);
    return 0;
}
