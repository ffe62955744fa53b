// sim_window_bench.cpp: talven-bench-window, the wide-circuit scan (wide_scan.h) on the
// window front end: its polls read the clock, pump SDL events about every millisecond
// and present the picture at up to ~60 Hz. Needs a display; `make bench` runs it under
// xvfb-run. Goal: at least half the rate sim_bench.cpp measures on the test host.
#include "platform/feed.h"
#include "platform/host.h"
#include "platform/host_window.h"
#include "wide_scan.h"
#include <benchmark/benchmark.h>
#include <cstdio>

// The linker turns the program's calls of HostPoll into calls of CountedPoll
// (--wrap=_Z8HostPollv), which counts them and ends a run as the test host's hook does.
void WindowPoll() __asm__("__real__Z8HostPollv");
void CountedPoll() __asm__("__wrap__Z8HostPollv");

static long Polls;

void CountedPoll()
{
    WindowPoll();
    if (++Polls == WideScanPolls)
        FeedKey('q');
}

static void BM_RunScanWindow(benchmark::State &state)
{
    OpenWideScan();
    long items = 0;
    for (auto _ : state) {
        Polls = 0;
        RunWideScan();
        items += Polls / 2;
    }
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
