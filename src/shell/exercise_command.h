// exercise_command.h: `talven --exercise OUT FILE`: a fault-finding exercise made from a
// circuit with no window, for a teacher who prepares a class.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/faults.h"

enum ExerciseOutcome {
    ExerciseWritten,
    ExerciseNotRead,    // the circuit: why says what Open would have said
    ExerciseBadFaults,  // a fault that fits no place of the circuit, or too few that matter
    ExerciseNotWritten, // OUT could not be saved
};
// Reads the circuit typed (a name Open takes; faults beside it are not read), puts the
// faults given on it, then `random` more drawn with `seed` among the faults that change
// what it does (at most eight in all, one a place), and saves it all as OUT (OUT.cir,
// OUT.ndt, OUT.flt) as Save does.
ExerciseOutcome ExerciseCommand(const char *out, const char *typed, const std::vector<Fault> &given,
                                int random, uint32_t seed, std::string *why);
