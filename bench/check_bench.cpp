// talven-check's work: a class of starters checked side by side on the machine's cores,
// each circuit read from its files and run by names through the starter's check with
// its proof; and one proof alone, of a circuit with 8 inputs and 2 timers. Goals: a
// class of 30 in under a second, 1,000 circuits in under 10 s, the proof in under a
// second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "platform/linux_path.h"
#include "platform/side_by_side.h"
#include "shell/check_command.h"
#include "sim/check_run.h"

namespace
{

const char StarterCheck[] = "press S1\nexpect K1 on H1 on\nrelease S1\nexpect K1 on H1 on\n"
                            "press S0\nexpect K1 off H1 off\nrelease S0\nnever K1 S0\n";

struct {
    std::filesystem::path dir;
    CheckScript check;
    int students;
} bench;

// The direct-on-line starter, its loads on the neutral row 7.
void Starter()
{
    ClearCircuit();
    StoreElement("F1", 0, 0, 0, ThermalContactNC);
    StoreElement("S0", 0, 1, 0, PushButtonNC);
    StoreElement("S1", 0, 2, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K1", 1, 2, 0, ContactNO);
    StoreElement("K1", 2, 0, 0, ContactNO);
    StoreElement("H1", 2, 7, 0, Lamp);
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posy == 2 || (e->Posx == 2 && e->Posy == 0))
            SetElementDowncon(e, e->Posx == 1 ? 0 : 7);
    AddConnection(1, 2, 2, 2);
    AddConnection(1, 3, 2, 3);
}

std::string CheckStudent(int i)
{
    std::string file = ProgramPath((bench.dir / ("s" + std::to_string(i) + ".cir")).c_str());
    CheckVerdict v = CheckCircuitFile(bench.check, file.c_str(), 16);
    return VerdictText(v);
}

void BM_CheckClass(benchmark::State &state)
{
    bench.students = int(state.range(0));
    bench.dir = std::filesystem::temp_directory_path() / "talven-check-bench";
    std::filesystem::create_directories(bench.dir);
    Starter();
    for (int i = 0; i < bench.students; i++)
        WriteCircuit(ProgramPath((bench.dir / ("s" + std::to_string(i))).c_str()).c_str());
    int line;
    std::string error;
    ParseCheck(StarterCheck, &bench.check, &line, &error);
    for (auto _ : state) {
        bool lost;
        std::vector<std::string> lines =
            RunSideBySide(bench.students, MachineCores(), CheckStudent, &lost);
        if (lost || lines[0].rfind("s: pass", 0) != 0)
            state.SkipWithError(lines[0].c_str());
    }
    std::filesystem::remove_all(bench.dir);
    ClearCircuit();
}
BENCHMARK(BM_CheckClass)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

// Eight inputs, S1 to S8: six light a lamp each, S7 starts an on-delay timer T1 and S8
// an off-delay timer T2, whose contacts light lamps of their own.
void EightInputsTwoTimers()
{
    ClearCircuit();
    const char *lamps[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    for (int c = 0; c < 6; c++) {
        std::string button = "S" + std::to_string(c + 1);
        StoreElement(button.c_str(), int16_t(c), 0, 0, PushButtonNO);
        StoreElement(lamps[c], int16_t(c), 7, 0, Lamp);
    }
    StoreElement("S7", 6, 0, 0, PushButtonNO);
    StoreElement("T1", 6, 7, 3, OnDelayTimer);
    StoreElement("S8", 7, 0, 0, PushButtonNO);
    StoreElement("T2", 7, 7, 2, OffDelayTimer);
    StoreElement("T1", 8, 0, 0, OnDelayContactNO);
    StoreElement("HT", 8, 7, 0, Lamp);
    StoreElement("T2", 9, 0, 0, OffDelayContactNO);
    StoreElement("HU", 9, 7, 0, Lamp);
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posy == 0)
            SetElementDowncon(e, 7);
}

void BM_ProveEightInputsTwoTimers(benchmark::State &state)
{
    EightInputsTwoTimers();
    CheckScript check;
    int line;
    std::string error;
    ParseCheck("never HT not S7\n", &check, &line, &error);
    for (auto _ : state) {
        CheckVerdict v = RunCheck(check, 16);
        if (v.result != CheckPass || v.proofs.empty() ||
            v.proofs[0].find("proved") == std::string::npos)
            state.SkipWithError("not proved");
        state.SetLabel(v.proofs.empty() ? "" : v.proofs[0]);
    }
    ClearCircuit();
}
BENCHMARK(BM_ProveEightInputsTwoTimers)->Unit(benchmark::kMillisecond);

} // namespace
