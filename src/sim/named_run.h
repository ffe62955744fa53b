// named_run.h: the circuit in memory run with no screen and stepped by names, as a
// check asks it: inputs operated and released, time let pass on a clock of the run's
// own, the scan run until the circuit comes to rest, the state of a name read, and the
// states the circuit can reach explored. It steps the same scan as the windowed run.
// Names are code page 737 text, compared without regard to the case of ASCII letters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a name stands for, the first that applies: an input (push-button, limit switch,
// thermal contact: operated by hand), a load (a coil, timer, lamp, horn or other load:
// energised), a contact of a coil or timer (actuated).
enum NameRole { NameMissing, NameInput, NameLoad, NameContact };
NameRole RoleOfName(const std::string &name);

// A run of data_list (not empty): prepared and linked as every run is, every input at
// rest, the clock at 10:00:00.00, run until it comes to rest. False: it does not.
bool NamedRunStart();
void NamedRunEnd(); // the circuit back at rest, as after any run
// Every input of the name operated (or back at rest), then run until rest. False: the
// circuit does not come to rest.
bool OperateInput(const std::string &name, bool operated);
// The clock moves on by that much, the circuit coming to rest at each moment a timer
// changes on the way and at the end. False: it does not come to rest.
bool LetTimePass(uint32_t hundredths);
// A load energised, an input operated, a contact actuated, as of now.
bool NameOn(const std::string &name);

// A state in which every condition holds: a name on, or (on false) not on.
struct NamedCondition {
    std::string name;
    bool on;
};
struct Exploration {
    bool found;                    // a reachable state meets every condition: path leads there
    bool unsettled;                // the circuit does not come to rest after path
    bool complete;                 // every state the circuit can reach has been seen
    bool capped;                   // it stopped at `most` states, short of `depth`
    size_t states;                 // states seen
    std::vector<std::string> path; // "press S1", "release S1", "wait 5"
};
// Every state the circuit comes to rest in from its start, reached by operating or
// releasing one input at a time and by letting time pass to the next moment a timer
// changes, breadth first, up to `depth` input changes and `most` states (a check in the
// window must come back: a circuit of many independent inputs has more states than
// anyone waits for). Stops at the first state that meets all the conditions, with the
// fewest input changes that reach it. Called in a run (after NamedRunStart); the run then
// goes on from where it stood.
constexpr size_t ExploreMostStates = 100000;
Exploration ExploreStates(const std::vector<NamedCondition> &all, int depth,
                          size_t most = ExploreMostStates);
