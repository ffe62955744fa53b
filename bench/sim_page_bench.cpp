// sim_page_bench.cpp: the wide-circuit scan (wide_scan.h) on the web page's host, built
// as a page of its own (bench/web/) and driven in chromium by bench/page_scan.mjs. At each
// turn the page asks for, runs of the scan and the plain C scan of the same records,
// compiled to WebAssembly beside it, go in turns; the turn's figures are printed to the
// browser's console as one line:
//   turn RUN_ITEMS RUN_MS ANCHOR_ITEMS ANCHOR_MS
// A run's items and time are those the page's host puts on the performance timeline for
// each busy spell (two polls an item); a 'q' typed on the page ends it, as a user's key.
#include "front/host_web.h"
#include "platform/feed.h"
#include "wide_scan.h"
#include <cstdio>
#include <emscripten.h>

enum {
    RunsPerTurn = 10,
    RunMs = 30, // each run's length before its 'q', well below the 100 ms after which a
                // run whose picture stays the same is paced
};

// Set by the driver (Module.benchTurns += 1) for each turn it wants.
EM_JS(int, TurnsAsked, (), { return Module.benchTurns || 0; });
EM_JS(void, TypeQIn, (int ms), {
    setTimeout(
        function() { document.dispatchEvent(new KeyboardEvent('keydown', {key : 'q'})); }, ms);
});
// The latest busy spell the page's host measured: its length in ms, or its polls.
EM_JS(double, LatestRun, (int polls), {
    var runs = performance.getEntriesByName('talven run');
    var last = runs[runs.length - 1];
    return polls ? last.detail.polls : last.duration;
});

int main()
{
    HostWebStart();
    OpenWideScan();
    long sum = 0;
    for (int turn = 1;; turn++) {
        while (TurnsAsked() < turn)
            MachinePoll(); // sleeps as the page's host does with nothing new
        double run_items = 0, run_ms = 0, anchor_ms = 0;
        for (int r = 0; r < RunsPerTurn; r++) {
            double start = emscripten_get_now();
            sum += RunWideAnchor(WideScanPolls / 2);
            anchor_ms += emscripten_get_now() - start;
            TypeQIn(RunMs);
            RunWideScan();
            run_items += LatestRun(1) / 2;
            run_ms += LatestRun(0);
        }
        printf("turn %.0f %.3f %.0f %.3f (sum %ld)\n", run_items, run_ms,
               double(RunsPerTurn) * (WideScanPolls / 2), anchor_ms, sum);
    }
}
