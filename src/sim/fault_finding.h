// fault_finding.h: the student's side of an exercise, inside a run of a drawing with
// faults: the voltage tester, naming a fault, and the score.
#pragma once
#include <cstdint>
#include <string>

// A run of an exercise begins: the score goes on from the last run of the same faults,
// and starts afresh for other ones.
void StartExerciseRun();
// "t" takes the tester (two clicks on two nodes, then the reading), "f" names a fault
// (a click on an element or a wire, then its kind); `run_time` is hundredths since the
// run began. True when that found the last fault: the result has been shown and the
// run ends.
bool ExerciseKey(uint8_t key, uint32_t run_time);
void EndExerciseRun(uint32_t run_time); // the run's time counts to the exercise's

// The score as the result file gives it whole, once every fault is found; false
// before, and once it has been taken. `circuit`, `when` and `login` head it.
bool TakeExerciseResult(const char *circuit, const char *when, const char *login,
                        std::string *text);
