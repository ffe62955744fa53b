// exercise_command.cpp: an exercise made on the command line: the circuit read as Open
// reads it, its faults given or drawn, and the three files saved as Save saves them.
#include "shell/exercise_command.h"

#include <algorithm>
#include <random>

#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "sim/fault_effect.h"
#include "sim/run.h"

ExerciseOutcome ExerciseCommand(const char *out, const char *typed, const std::vector<Fault> &given,
                                int random, uint32_t seed, std::string *why)
{
    EmptyCircuit();
    const char *message = nullptr;
    ReadResult read = ReadCircuit(typed, ClearCircuit, &message);
    if (read != Loaded) {
        *why = read == NodesFailed ? std::string("its wires: ") + message : message;
        return ExerciseNotRead;
    }
    SetKindTables();
    if (given.size() + size_t(random) > MostFaults) {
        *why = "an exercise holds at most 8 faults";
        return ExerciseBadFaults;
    }
    for (const Fault &f : given)
        if (!FaultFits(f) || !AddFault(f.place, f.kind)) {
            *why =
                FaultPlaceText(f.place) + " " + FaultKindWord(f.kind) +
                ": no such place in the circuit, or no such fault for it, or a second fault there";
            return ExerciseBadFaults;
        }
    if (random > 0) {
        std::vector<Fault> matter = FaultsThatMatter();
        std::mt19937 draw(seed);
        std::shuffle(matter.begin(), matter.end(), draw);
        int drawn = 0;
        for (const Fault &f : matter)
            if (drawn < random && AddFault(f.place, f.kind))
                drawn++;
        if (drawn < random) {
            *why = "only " + std::to_string(drawn) + " places change what the circuit does";
            return ExerciseBadFaults;
        }
    }
    if (data_list == nullptr || !WriteCircuit(out)) {
        *why = "cannot be written";
        return ExerciseNotWritten;
    }
    return ExerciseWritten;
}
