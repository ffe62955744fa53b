// sim_window_bench.cpp: talven-bench-window, the wide-circuit scan (wide_scan.h) on the
// window front end: its polls read the clock, pump SDL events about every millisecond
// and present the picture at up to ~60 Hz. Needs a display; `make bench` runs it under
// xvfb-run. Goal: at least half the rate sim_bench.cpp measures on the test host.
#include "front/host_window.h"
#include "platform/feed.h"
#include "platform/host.h"
#include "wide_scan.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

// ---- the benchmark's host ---------------------------------------------------------------
// The window front end with a count of polls: the link wraps HostPoll (bench/CMakeLists.txt),
// so that the polls that reach the host come here and __real_ is the front end's own. The
// polls it hands out ahead (PollsAhead) never call it, as in the program: the count adds
// them up at the next poll that does. At the last poll of a run it feeds 'q', as the test
// host's hook does, which ends the run at the next pass. For that, a hand-out that runs
// past the last poll is cut short there, and the rest of it given back at it: the host sees
// the same polls as it would with no count.
static long Polls;      // made since the timed run began, up to the latest that reached here
static uint32_t Handed; // the polls handed out at that one
static long Rest = -1;  // at the last poll of a run: the polls of a hand-out cut short there

extern "C" void __real__Z8HostPollv();
extern "C" void __wrap__Z8HostPollv()
{
    Polls += long(Handed) + 1;
    if (Polls == WideScanPolls)
        FeedKey('q');
    if (Rest >= 0) { // inside the host's hand-out, which goes on
        PollsAhead = Handed = uint32_t(Rest);
        Rest = -1;
        return;
    }
    __real__Z8HostPollv();
    Handed = PollsAhead;
    if (Polls < WideScanPolls && Polls + long(Handed) >= WideScanPolls) {
        Rest = Polls + long(Handed) - WideScanPolls;
        PollsAhead = Handed = uint32_t(WideScanPolls - Polls - 1);
    }
}

// The count begins afresh: polls handed out and not yet made are the run's.
static void CountPollsAfresh()
{
    Polls = long(PollsAhead) - long(Handed);
}
static long PollsMade()
{
    return Polls + long(Handed) - long(PollsAhead);
}

// ---- benchmark --------------------------------------------------------------------------
static void BM_RunScanWindow(benchmark::State &state)
{
    OpenWideScan();
    long items = 0;
    for (auto _ : state) {
        CountPollsAfresh();
        RunWideScan();
        items += PollsMade() / 2;
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    CloseWideScan();
}
BENCHMARK(BM_RunScanWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run and the plain C scan of the same records in turns. Goal: `ratio` (the run's
// rate over the anchor's) at least 0.5.
static void BM_RunScanWindowAgainstAnchor(benchmark::State &state)
{
    OpenWideScan();
    double run = 0, anchor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunWideAnchor(WideScanPolls / 2));
        auto middle = std::chrono::steady_clock::now();
        CountPollsAfresh();
        RunWideScan();
        run += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
        anchor += std::chrono::duration<double>(middle - start).count();
    }
    double items = 0.5 * double(state.iterations()) * double(WideScanPolls);
    state.counters["run_items_per_s"] = items / run;
    state.counters["anchor_items_per_s"] = items / anchor;
    state.counters["ratio"] = anchor / run;
    CloseWideScan();
}
BENCHMARK(BM_RunScanWindowAgainstAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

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
