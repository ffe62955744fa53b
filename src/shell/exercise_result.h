// exercise_result.h: the result of a fault-finding exercise, written beside it.
#pragma once

// After a run: when it found an exercise's last fault, its result goes whole into
// NAME.res beside the circuit's element file NAME.cir, headed by the circuit, the date
// and time and the student's login name; "I/O error occured" when it cannot.
void WriteExerciseResult();
