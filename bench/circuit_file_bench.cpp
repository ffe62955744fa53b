// Writing and reading a circuit of a million elements and a million nodes, beside
// plain writing and reading of the same bytes through the same file services, and
// reading one four times as large. Goals: reading, and Open (the reading and the fresh
// history), at most 5 times the plain transfer, writing at most 5 times; the large
// circuit read in at most 4.5 times the time of the small one; and talven-replay
// opening the circuit peaking under 200 MB. The
// *AgainstPlain and *Scaling benchmarks give the ratio of two transfers taken in turns,
// the others each alone. Each benchmark starts with no circuit in memory, reads the one
// it works on, and releases it at its end: a circuit left by the one before would be
// what the next one writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/history.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "platform/dos.h"

namespace
{

// 1,000,000 each. A node column serves the element column before it: node column 1
// serves column 0, and the last serves the last.
enum { Columns = 31250, Rows = 32, NodeColumns = Columns, NodeRows = Rows };
const int Larger = 4; // the large circuit has this many rows for each row of the small one
enum { Block = 13 * 10 * 4096 }; // plain transfers go in blocks of whole records

struct {
    bool ready;
    std::filesystem::path dir;
    std::vector<uint8_t> elements, nodes; // the bytes of the two files
} bench;

void Put16(std::vector<uint8_t> &b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The files of a circuit whose columns are `rows` elements high, and whose node columns
// hold `node_rows` nodes.
void MakeFiles(int rows, int node_rows, std::vector<uint8_t> *elements, std::vector<uint8_t> *nodes)
{
    uint8_t header[13] = {3, '@', '#', '$'};
    elements->assign(header, header + 13);
    const uint8_t kinds[] = {ContactNO, ContactNC, OnDelayContactNO, LimitSwitchNC, PushButtonNO};
    for (int x = 0; x < Columns; x++) {
        for (int y = 0; y < rows; y++) {
            bool load = y == rows - 1;
            uint8_t kind = load ? uint8_t(x % 2 ? Coil : OnDelayTimer) : kinds[(x + y) % 5];
            elements->insert(elements->end(), {2, 'K', uint8_t('0' + x % 10), 0});
            Put16(*elements, uint16_t(x));
            Put16(*elements, uint16_t(y));
            Put16(*elements, load ? 0 : uint16_t(y + 1));
            elements->push_back(kind);
            Put16(*elements, IsTimerKind(kind) ? 30 : 0);
        }
    }
    // Horizontal wires from each odd node column to the next one.
    nodes->clear();
    for (int x = 1; x <= NodeColumns; x++) {
        for (int y = 0; y < node_rows; y++) {
            Put16(*nodes, uint16_t(x));
            Put16(*nodes, uint16_t(y));
            Put16(*nodes, uint16_t(x % 2 ? x + 1 : x - 1));
            Put16(*nodes, uint16_t(y));
            Put16(*nodes, uint16_t(y));
        }
    }
}

// Committed to the disk before it is closed, as a Save commits its files.
void PlainWrite(const char *path, const std::vector<uint8_t> &bytes)
{
    DosFileError error;
    DosErase(path);
    DosFile *f = DosCreateNew(path, &error);
    for (size_t at = 0; at < bytes.size(); at += Block)
        DosWriteRecord(f, bytes.data() + at, int(std::min<size_t>(Block, bytes.size() - at)));
    DosCommit(f);
    DosClose(f);
}

// Each file whole into a buffer of its own, as a reader that keeps no buffer goes.
size_t PlainReadFresh(const char *path)
{
    DosFileError error;
    DosFile *f = DosOpenRead(path, &error);
    int64_t known = DosFileSize(f);
    if (known < 0)
        abort();
    size_t size = size_t(known);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    for (size_t at = 0; at < size; at += Block)
        DosReadRecord(f, bytes.get() + at, int(std::min<size_t>(Block, size - at)));
    DosClose(f);
    benchmark::DoNotOptimize(bytes.get());
    return size;
}

size_t PlainRead(const char *path, std::vector<uint8_t> *bytes)
{
    DosFileError error;
    DosFile *f = DosOpenRead(path, &error);
    bytes->resize(size_t(DosFileSize(f)));
    for (size_t at = 0; at < bytes->size(); at += Block)
        DosReadRecord(f, bytes->data() + at, int(std::min<size_t>(Block, bytes->size() - at)));
    DosClose(f);
    return bytes->size();
}

// One record per call, as a reader that only moves records would go.
void RecordWrite(const char *path, const std::vector<uint8_t> &bytes, int size)
{
    DosFileError error;
    DosErase(path);
    DosFile *f = DosCreateNew(path, &error);
    for (size_t at = 0; at < bytes.size(); at += size_t(size))
        DosWriteRecord(f, bytes.data() + at, size);
    DosClose(f);
}

size_t RecordRead(const char *path, std::vector<uint8_t> *bytes, int size)
{
    DosFileError error;
    DosFile *f = DosOpenRead(path, &error);
    bytes->resize(size_t(DosFileSize(f)));
    for (size_t at = 0; at < bytes->size(); at += size_t(size))
        DosReadRecord(f, bytes->data() + at, size);
    DosClose(f);
    return bytes->size();
}

// Once per run: a directory of its own and the files of the two circuits. At the start
// of every benchmark: no circuit in memory.
void Prepare()
{
    ClearCircuit();
    if (bench.ready)
        return;
    char dir[] = "/tmp/talven-circuit-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        abort();
    bench.dir = dir;
    std::filesystem::current_path(dir);
    atexit([] { std::filesystem::remove_all(bench.dir); });
    std::vector<uint8_t> elements, nodes;
    MakeFiles(Larger * Rows, Larger * NodeRows, &elements, &nodes);
    PlainWrite("large.cir", elements);
    PlainWrite("large.ndt", nodes);
    MakeFiles(Rows, NodeRows, &bench.elements, &bench.nodes);
    PlainWrite("bench.cir", bench.elements);
    PlainWrite("bench.ndt", bench.nodes);
    // A reading that refuses the files would be timed as if it were one.
    for (const char *name : {"bench", "large"}) {
        const char *message;
        if (ReadCircuit(name, ClearCircuit, &message) != Loaded) {
            fprintf(stderr, "circuit_file_bench: %s is not read: %s\n", name, message);
            abort();
        }
        ClearCircuit();
    }
    bench.ready = true;
}

// The small circuit in memory, for a benchmark that writes it.
void LoadSmall()
{
    const char *message;
    if (ReadCircuit("bench", ClearCircuit, &message) != Loaded)
        abort();
}

void BM_WriteCircuit(benchmark::State &state)
{
    Prepare();
    LoadSmall();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCircuit("bench"));
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
    ClearCircuit();
}

void BM_PlainWrite(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        PlainWrite("plain.cir", bench.elements);
        PlainWrite("plain.ndt", bench.nodes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
}

void BM_RecordWrite(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        RecordWrite("plain.cir", bench.elements, 13);
        RecordWrite("plain.ndt", bench.nodes, 10);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
}

// Includes releasing the circuit read before, as Open does.
void BM_ReadCircuit(benchmark::State &state)
{
    Prepare();
    const char *message;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCircuit("bench", ClearCircuit, &message));
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
    ClearCircuit();
}

void BM_PlainRead(benchmark::State &state)
{
    Prepare();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainRead("bench.cir", &bytes));
        benchmark::DoNotOptimize(PlainRead("bench.ndt", &bytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
}

void BM_PlainReadFresh(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainReadFresh("bench.cir"));
        benchmark::DoNotOptimize(PlainReadFresh("bench.ndt"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
}

void BM_RecordRead(benchmark::State &state)
{
    Prepare();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordRead("bench.cir", &bytes, 13));
        benchmark::DoNotOptimize(RecordRead("bench.ndt", &bytes, 10));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(bench.elements.size() + bench.nodes.size()));
}

// Two transfers in turns within one loop, so that both meet the same machine: the same
// caches, the same load from elsewhere. The ratio of the second to the first is the
// goal's measure. The circuit either transfer leaves in memory is released at the end.
template <typename First, typename Second>
void InTurns(benchmark::State &state, const char *first_name, First first, const char *second_name,
             Second second)
{
    double first_time = 0, second_time = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        first();
        auto t1 = std::chrono::steady_clock::now();
        second();
        auto t2 = std::chrono::steady_clock::now();
        first_time += std::chrono::duration<double>(t1 - t0).count();
        second_time += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters[first_name] = 1000 * first_time / n;
    state.counters[second_name] = 1000 * second_time / n;
    state.counters["ratio"] = second_time / first_time;
    ClearCircuit();
}

template <typename Plain, typename Circuit>
void AgainstPlain(benchmark::State &state, Plain plain, Circuit circuit)
{
    InTurns(state, "plain_ms", plain, "circuit_ms", circuit);
}

void BM_ReadAgainstPlain(benchmark::State &state)
{
    Prepare();
    std::vector<uint8_t> bytes;
    const char *message;
    AgainstPlain(
        state,
        [&] {
            benchmark::DoNotOptimize(PlainRead("bench.cir", &bytes));
            benchmark::DoNotOptimize(PlainRead("bench.ndt", &bytes));
        },
        [&] { benchmark::DoNotOptimize(ReadCircuit("bench", ClearCircuit, &message)); });
}

void BM_WriteAgainstPlain(benchmark::State &state)
{
    Prepare();
    LoadSmall();
    AgainstPlain(
        state,
        [] {
            PlainWrite("plain.cir", bench.elements);
            PlainWrite("plain.ndt", bench.nodes);
        },
        [] { benchmark::DoNotOptimize(WriteCircuit("bench")); });
}

// What Open does with the circuit once it has its name: the reading, with the release of
// the circuit before, and a history started afresh on the circuit read.
void BM_OpenAgainstPlain(benchmark::State &state)
{
    Prepare();
    std::vector<uint8_t> bytes;
    const char *message;
    AgainstPlain(
        state,
        [&] {
            benchmark::DoNotOptimize(PlainRead("bench.cir", &bytes));
            benchmark::DoNotOptimize(PlainRead("bench.ndt", &bytes));
        },
        [&] {
            benchmark::DoNotOptimize(ReadCircuit("bench", ClearCircuit, &message));
            CircuitSaved = 1;
            StartHistory();
        });
}

// The whole program opening the circuit from its Open dialog and closing: its peak
// resident memory, in MB. A small process starts it and reads its peak: a child of this
// one would count the pages it inherited from the circuit in memory here.
void BM_OpenPeakMemory(benchmark::State &state)
{
    Prepare();
    const std::string script = (bench.dir / "open.replay").string();
    FILE *f = fopen(script.c_str(), "w");
    fputs("key Space\nopen bench\nwait 5\nclose\n", f);
    fclose(f);
    const std::string command =
        std::string("python3 -c 'import resource, subprocess, sys; "
                    "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True); "
                    "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' ") +
        TALVEN_REPLAY + " " + script + " 2>/dev/null";
    double peak_kb = 0;
    for (auto _ : state) {
        FILE *p = popen(command.c_str(), "r");
        if (p == nullptr || fscanf(p, "%lf", &peak_kb) != 1 || pclose(p) != 0) {
            state.SkipWithError("talven-replay did not open the circuit and end");
            return;
        }
    }
    state.counters["peak_MB"] = peak_kb / 1024;
}

// The large circuit against the small one, read in turns: the ratio is the goal's measure.
void BM_ReadScaling(benchmark::State &state)
{
    Prepare();
    const char *message;
    InTurns(
        state, "small_ms",
        [&] { benchmark::DoNotOptimize(ReadCircuit("bench", ClearCircuit, &message)); }, "large_ms",
        [&] { benchmark::DoNotOptimize(ReadCircuit("large", ClearCircuit, &message)); });
}

BENCHMARK(BM_ReadAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WriteAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCircuit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCircuit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadFresh)->Unit(benchmark::kMillisecond);
// Last: the record blocks of the large circuit stay with the program once it is released,
// and would serve the small circuit's records in any benchmark after.
BENCHMARK(BM_ReadScaling)->Unit(benchmark::kMillisecond);

} // namespace
