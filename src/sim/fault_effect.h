// fault_effect.h: whether a fault changes what a circuit does, found by running it, and
// the faults of a circuit that do.
#pragma once
#include <string>
#include <vector>

#include "circuit/faults.h"

// What the loads do, in one word of + and -: at rest, and from rest as each input (by
// its name, as a check works it) is operated and let go, alone and followed by each
// other one. The drawing's faults apply.
std::string LoadBehaviour();
// Every fault a place of the circuit can have that makes LoadBehaviour differ from the
// circuit's own, the faults it already has applying, in list order: elements, then wires.
std::vector<Fault> FaultsThatMatter();
