// check_run.h: a check run on the circuit in memory, by names (named_run.h), and what
// it found, in words: the same for talven-check over a class's files and for the
// drawing a student checks in the program.
#pragma once
#include <string>
#include <vector>

#include "sim/check_script.h"

enum CheckResult { CheckPass, CheckFail, CheckUnchecked };
// Texts are code page 737.
struct CheckVerdict {
    CheckResult result;
    int line;                        // of the step that failed; 0 for none
    std::string step;                // that step as written
    std::string detail;              // what was found; why the circuit cannot be checked
    std::vector<std::string> proofs; // "line 9: proved over all 212 states"
    std::vector<std::string> notes;  // "contact K2 has no coil K2"
};
// Runs every step in order on data_list, from a run's start; each `never` explores
// from the start, up to `depth` input changes. Leaves the circuit at rest.
CheckVerdict RunCheck(const CheckScript &check, int depth);
// A circuit's line of the report after its name and ": ": "pass", "fail: line 6, expect
// K1 on: K1 is off (after press S1, release S1)", "not a circuit (Invalid File Format)";
// notes and proofs follow in brackets. Code page 737, as the circuit's names are; the
// circuit's own name is the host's and is put before it by the caller.
std::string VerdictText(const CheckVerdict &v);
