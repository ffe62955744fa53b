// check_script.h: a check, the teacher's text of steps that a circuit must pass by the
// names of its elements, one step a line:
//   title TEXT            what the check is about
//   press NAME            the input of that name operated, and it stays so
//   release NAME          back at rest
//   wait S                S seconds pass (hundredths kept)
//   expect NAME on|off .. each named element on or off right now
//   never COND ...        no reachable state has every COND (NAME or not NAME) at once
//   fault PLACE KIND      the circuit has that fault for the whole check (C,R or C,R-C,R;
//                         open, closed, burnt or broken), as an exercise would
// "#" at the start of a line or after a space, tab or CR starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/faults.h"
#include "sim/named_run.h"

enum CheckStepKind { StepPress, StepRelease, StepWait, StepExpect, StepNever, StepFault };
struct CheckStep {
    CheckStepKind kind;
    int line;
    std::string text;                       // the step as written, words one space apart
    std::string name;                       // press, release
    uint32_t hundredths;                    // wait
    std::vector<NamedCondition> conditions; // expect (NAME on|off), never
    Fault fault;                            // fault
};
struct CheckScript {
    std::string title; // empty without a title step
    std::vector<CheckStep> steps;
};
// The check in `text` (UTF-8), its names and title in code page 737. False on the
// first error, with its line and what is wrong (UTF-8): an unknown step, a missing or
// malformed name, time or state, a name longer than 3 characters, no steps at all.
bool ParseCheck(const std::string &text, CheckScript *check, int *line, std::string *error);
