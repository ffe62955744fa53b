// sim_bench.cpp: the wide-circuit scan (wide_scan.h) on the test host, whose polls cost
// nothing but their count: its hook waits for the last one. Goal: at least 10 million items a
// second.
#include "../tests/unit/test_host.h"
#include "platform/feed.h"
#include "wide_scan.h"
#include <benchmark/benchmark.h>
#include <chrono>

static void BM_RunScan(benchmark::State &state)
{
    OpenWideScan();
    long items = 0;
    for (auto _ : state) {
        TestHostReset();
        TestOnPoll = [] {
            if (TestPolls == WideScanPolls)
                FeedKey('q');
        };
        TestOnPollFrom = WideScanPolls;
        RunWideScan();
        items += TestPolls / 2;
    }
    TestHostReset();
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    CloseWideScan();
}
BENCHMARK(BM_RunScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run and the plain C scan of the same records in turns. Goal: `ratio` (the run's
// rate over the anchor's) at least 0.5.
static void BM_RunScanAgainstAnchor(benchmark::State &state)
{
    OpenWideScan();
    double run = 0, anchor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunWideAnchor(WideScanPolls / 2));
        auto middle = std::chrono::steady_clock::now();
        TestHostReset();
        TestOnPoll = [] {
            if (TestPolls == WideScanPolls)
                FeedKey('q');
        };
        TestOnPollFrom = WideScanPolls;
        RunWideScan();
        run += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
        anchor += std::chrono::duration<double>(middle - start).count();
    }
    TestHostReset();
    double items = 0.5 * double(state.iterations()) * double(WideScanPolls);
    state.counters["run_items_per_s"] = items / run;
    state.counters["anchor_items_per_s"] = items / anchor;
    state.counters["ratio"] = anchor / run;
    CloseWideScan();
}
BENCHMARK(BM_RunScanAgainstAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();
