// fault_effect.cpp: the loads watched through a run by names with the inputs worked in
// turn, with and without a fault.
#include "sim/fault_effect.h"

#include <algorithm>
#include <vector>

#include "circuit/circuit.h"
#include "sim/named_run.h"

// The loads as the run leaves them, one + or - each; "~" when it did not come to rest.
static std::string Loads(bool rested)
{
    if (!rested)
        return "~";
    std::string loads;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        if (IsLoadKind(e->OrigKind))
            loads += e->Idle == 0 ? '+' : '-';
    return loads;
}

static void Pulse(const std::string &input, std::string *seen)
{
    for (bool operated : {true, false})
        *seen += "|" + Loads(OperateInput(input, operated));
}

std::string LoadBehaviour()
{
    if (data_list == nullptr)
        return "";
    // The inputs by their names, as a check works them: one without a name works nothing.
    std::vector<std::string> inputs;
    for (const Element *e = data_list; e != nullptr; e = e->Next) {
        std::string name(e->Name.ch, e->Name.len);
        if (!name.empty() && RoleOfName(name) == NameInput &&
            std::find(inputs.begin(), inputs.end(), name) == inputs.end())
            inputs.push_back(name);
    }
    std::string seen = Loads(NamedRunStart());
    NamedRunEnd();
    // From rest, each input pressed and let go, alone and then with each other one
    // after it: a start followed by a stop shows what a stop does to a circuit that
    // holds itself in.
    for (const std::string &a : inputs)
        for (size_t j = 0; j <= inputs.size(); j++) {
            if (j < inputs.size() && inputs[j] == a)
                continue;
            seen += "/" + Loads(NamedRunStart());
            Pulse(a, &seen);
            if (j < inputs.size())
                Pulse(inputs[j], &seen);
            NamedRunEnd();
        }
    return seen;
}

static void Candidate(std::vector<Fault> *out, const FaultPlace &place, uint8_t kind,
                      const std::string &own)
{
    if (FaultAt(place) != FaultNone || Faults.count == MostFaults)
        return;
    FaultType kinds[2];
    int count = FaultKindsFor(place.wire, kind, kinds);
    for (int i = 0; i < count; i++) {
        FaultTable kept = Faults;
        Faults.list[Faults.count++] = {place, kinds[i]};
        bool matters = LoadBehaviour() != own;
        Faults = kept;
        if (matters)
            out->push_back({place, kinds[i]});
    }
}

std::vector<Fault> FaultsThatMatter()
{
    std::vector<Fault> out;
    std::string own = LoadBehaviour();
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        Candidate(&out, ElementPlace(e), e->OrigKind, own);
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        FaultPlace place = WirePlace(n);
        if (place.x1 == n->x && place.y1 == n->y) // each wire once, from its smaller end
            Candidate(&out, place, 0, own);
    }
    return out;
}
