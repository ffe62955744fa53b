// sim_bench.cpp: the wide-circuit scan (wide_scan.h) on the test host, whose polls cost
// nothing but their count. Goal: at least 10 million items a second.
#include "../tests/unit/test_host.h"
#include "platform/feed.h"
#include "wide_scan.h"
#include <benchmark/benchmark.h>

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
        RunWideScan();
        items += TestPolls / 2;
    }
    TestOnPoll = nullptr;
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    CloseWideScan();
}
BENCHMARK(BM_RunScan)->Unit(benchmark::kMillisecond)->UseRealTime();
