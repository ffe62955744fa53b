// side_by_side.h: jobs run in several processes at once, each with the whole program's
// state to itself, their results handed back in order.
#pragma once
#include <string>
#include <vector>

int MachineCores(); // processors the machine has, at least 1

// job(i) for every i below count, in up to `workers` processes side by side (in this
// one when there is one worker or one job). The results come back in the order of i; a
// job whose process ended before it answered gives an empty text and *lost is set.
std::vector<std::string> RunSideBySide(int count, int workers, std::string (*job)(int index),
                                       bool *lost);
