// explain.h: why a load is on or off during a run, read from the run's own state: the
// paths that feed it from "R", or the first item on each path that could feed it and
// carries nothing; and where the elements of one name stand.
#pragma once
#include "circuit/circuit.h"
#include "sim/run.h"
#include <string>
#include <vector>

struct Explanation {
    bool live;                             // the load is energised
    std::vector<const Element *> elements; // live: on a feeding path; dark: blocking
    std::vector<const Node *> nodes;       // the same for the wire joints
    std::string text;                      // dark: "K1 off: S0 is open (pressed)"
};

// The load's explanation at the run's time `now` (its timers' progress is read against
// it). Elements and nodes come in the run's order; the text speaks of the first blocker.
Explanation ExplainLoad(const Element *load, const ClockTime &now);

// The elements that bear e's name besides e, and the line that says where they stand,
// the one given included: "K1: coil in column 1; contacts in columns 2, 3 and 12 (page
// 2)". Columns count from 1; one on another column page than the view's is marked with
// its page. Empty text for a nameless element.
std::string CrossReference(const Element *e, std::vector<const Element *> *others);
