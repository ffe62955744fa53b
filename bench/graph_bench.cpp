// graph_bench.cpp: putting a 41x30 image, the size of a cell's worth of element,
// in the three modes the editor and the simulation use.
#include "platform/graph.h"

#include <benchmark/benchmark.h>

#include <vector>

static void PutImage(benchmark::State &state)
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    for (int x = 0; x < 41; x++)
        line(100 + x, 100, 140 - x, 129);
    std::vector<uint8_t> image(imagesize(100, 100, 140, 129));
    getimage(100, 100, 140, 129, image.data());
    const int op = (int)state.range(0);
    for (auto _ : state) {
        putimage(300, 200, image.data(), op);
        benchmark::ClobberMemory();
    }
    closegraph();
}
BENCHMARK(PutImage)->ArgName("op")->Arg(COPY_PUT)->Arg(XOR_PUT)->Arg(OR_PUT);
