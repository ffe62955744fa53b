// fault_effect.cpp: the loads watched through a quiet scan with the inputs clicked in
// turn, with and without a fault.
#include "sim/fault_effect.h"

#include <vector>

#include "circuit/circuit.h"
#include "sim/run.h"

// A state settles within a few cycles of the scan; it is taken once two cycles agree.
static std::string Settled()
{
    long cycle = 1;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        cycle++;
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        cycle++;
    std::string loads, before;
    for (int i = 0; i < 64; i++) {
        QuietPasses(cycle);
        loads.clear();
        for (const Element *e = data_list; e != nullptr; e = e->Next)
            if (IsLoadKind(e->OrigKind))
                loads += e->Idle == 0 ? '+' : '-';
        if (i > 1 && loads == before)
            break;
        before = loads;
    }
    return loads;
}

static void Pulse(Element *e, std::string *seen)
{
    for (int click = 0; click < 2; click++) {
        QuietClick(e);
        *seen += "|" + Settled();
    }
}

static bool IsInput(const Element *e)
{
    return e->OrigKind < Coil && ClickableKinds[e->OrigKind];
}

std::string LoadBehaviour()
{
    if (data_list == nullptr)
        return "";
    StartQuietRun();
    std::string seen = Settled();
    EndQuietRun();
    std::vector<Element *> inputs;
    for (Element *e = data_list; e != nullptr; e = e->Next)
        if (IsInput(e))
            inputs.push_back(e);
    // From rest, each input pressed and let go, alone and then with each other one
    // after it: a start followed by a stop shows what a stop does to a circuit that
    // holds itself in.
    for (Element *a : inputs)
        for (size_t j = 0; j <= inputs.size(); j++) {
            Element *b = j < inputs.size() ? inputs[j] : nullptr; // none: a alone
            if (b == a)
                continue;
            StartQuietRun();
            Settled();
            Pulse(a, &seen);
            if (b != nullptr)
                Pulse(b, &seen);
            EndQuietRun();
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
