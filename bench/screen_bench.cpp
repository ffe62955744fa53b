// screen_bench.cpp: drawing the main screen's frame (goal: at most 1 ms), and a
// whole talven-replay run from start-up through the title to the exit listing
// (goal: at most 50 ms of wall time).
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static void BM_DrawMainScreen(benchmark::State &state)
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    for (auto _ : state)
        DrawMainScreen();
    closegraph();
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

static void BM_ReplayTitleToExit(benchmark::State &state)
{
    char dir[] = "/tmp/talven-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string script = std::string(dir) + "/run.replay";
    FILE *f = fopen(script.c_str(), "w");
    fputs("key Space\nmove 200 4\npress both\nkey Enter\n", f);
    fclose(f);
    const std::string command = std::string("cd ") + dir + " && " + TALVEN_REPLAY + " --out " +
                                dir + " " + script + " >/dev/null 2>&1";
    for (auto _ : state)
        if (system(command.c_str()) != 0) {
            state.SkipWithError("talven-replay did not end with status 0");
            break;
        }
    unlink(script.c_str());
    rmdir(dir);
}
BENCHMARK(BM_ReplayTitleToExit)->Unit(benchmark::kMillisecond)->UseRealTime();
