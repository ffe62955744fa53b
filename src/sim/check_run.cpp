// check_run.cpp: a check's steps run on the circuit in memory, and its verdict in words.
#include "sim/check_run.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "sim/named_run.h"
#include "sim/scan.h"

// ---- helpers ----------------------------------------------------------------------------
static std::string ListOf(const std::vector<std::string> &moves)
{
    std::string text;
    for (const std::string &m : moves)
        text += (text.empty() ? "" : ", ") + m;
    return text;
}

static std::string After(const std::vector<std::string> &moves)
{
    return moves.empty() ? "at the start" : "after " + ListOf(moves);
}

static std::string SecondsText(uint32_t hundredths)
{
    std::string text = std::to_string(hundredths / 100);
    if (hundredths % 100 != 0) {
        char part[4];
        snprintf(part, sizeof part, ".%02u", unsigned(hundredths % 100));
        text += part;
        if (text.back() == '0')
            text.pop_back();
    }
    return text;
}

// Every name the steps use, in the circuit in a role the step can use.
static bool NamesFound(const CheckScript &check, CheckVerdict *v)
{
    for (const CheckStep &s : check.steps) {
        std::vector<std::string> names;
        if (s.kind == StepPress || s.kind == StepRelease)
            names.push_back(s.name);
        for (const NamedCondition &c : s.conditions)
            names.push_back(c.name);
        for (const std::string &name : names) {
            NameRole role = RoleOfName(name);
            if (role == NameMissing) {
                v->detail = "no element named " + name;
                return false;
            }
            if (role != NameInput && (s.kind == StepPress || s.kind == StepRelease)) {
                v->detail = name + " is not an input that can be " +
                            (s.kind == StepPress ? "pressed" : "released");
                return false;
            }
        }
    }
    return true;
}

// Contacts that nothing in the circuit works: no coil or timer of their name.
static std::vector<std::string> UndrivenContacts()
{
    std::vector<std::string> notes;
    for (const Element *e = data_list; e; e = e->Next) {
        if (!IsContactKind(e->OrigKind) || e->Driver || e->Name.len == 0)
            continue;
        std::string name(e->Name.ch, e->Name.len);
        bool timer = e->OrigKind != ContactNO && e->OrigKind != ContactNC;
        std::string note = timer ? "timed contact " : "contact ";
        note.append(name).append(" has no ").append(timer ? "timer " : "coil ").append(name);
        bool again = false;
        for (const std::string &n : notes)
            again = again || n == note;
        if (!again)
            notes.push_back(note);
    }
    return notes;
}

static void Fail(CheckVerdict *v, const CheckStep &s, const std::string &detail)
{
    v->result = CheckFail;
    v->line = s.line;
    v->step = s.text;
    v->detail = detail;
}

static std::string Unsettled(const std::vector<std::string> &moves)
{
    return "does not come to rest " + After(moves);
}

// The states a `never` forbids, as found: "both on", "K1 is on".
static std::string ForbiddenState(const std::vector<NamedCondition> &all)
{
    bool positive = true;
    for (const NamedCondition &c : all)
        positive = positive && c.on;
    if (all.size() == 1)
        return all[0].name + (all[0].on ? " is on" : " is off");
    if (positive)
        return all.size() == 2 ? "both on" : "all on";
    return "all at once";
}

static void Never(const CheckStep &s, int depth, CheckVerdict *v)
{
    Exploration x = ExploreStates(s.conditions, depth);
    if (x.unsettled) {
        Fail(v, s, Unsettled(x.path));
        return;
    }
    if (x.found) {
        Fail(v, s, ForbiddenState(s.conditions) + " " + After(x.path));
        return;
    }
    std::string proof = "line " + std::to_string(s.line) + ": ";
    if (x.complete)
        proof += "proved over all " + std::to_string(x.states) + " states";
    else if (x.capped)
        proof += "no fault found within " + std::to_string(x.states) + " states";
    else
        proof += "no fault found within " + std::to_string(depth) +
                 (depth == 1 ? " change" : " changes");
    v->proofs.push_back(proof);
}

// The faults the steps give, on top of the drawing's own, for the whole check; false,
// with why, for one that fits no place of the circuit or would be a ninth.
static bool AddCheckFaults(const CheckScript &check, CheckVerdict *v)
{
    for (const CheckStep &s : check.steps) {
        if (s.kind != StepFault)
            continue;
        const Fault &f = s.fault;
        if (!FaultFits(f) || FaultAt(f.place) != FaultNone || Faults.count == MostFaults) {
            v->detail = "line " + std::to_string(s.line) + ", " + s.text +
                        ": no such place in the circuit, no such fault for it, or one too many";
            return false;
        }
        // Not an edit: the table is put back as it was once the check is done.
        Faults.list[Faults.count++] = f;
    }
    return true;
}

// The steps on data_list with the check's faults in place.
static CheckVerdict RunCheckWith(const CheckScript &check, int depth)
{
    CheckVerdict v = {};
    v.result = CheckUnchecked;
    SetKindTables();
    if (!data_list) {
        v.detail = "the circuit is empty";
        return v;
    }
    if (!NamesFound(check, &v) || !AddCheckFaults(check, &v))
        return v;
    v.result = CheckPass;
    std::vector<std::string> moves;
    bool settled = NamedRunStart();
    v.notes = UndrivenContacts();
    if (!settled) {
        Fail(&v, check.steps[0], Unsettled(moves));
        NamedRunEnd();
        return v;
    }
    for (const CheckStep &s : check.steps) {
        switch (s.kind) {
        case StepPress:
        case StepRelease:
            moves.push_back(s.text);
            settled = OperateInput(s.name, s.kind == StepPress);
            break;
        case StepWait:
            moves.push_back("wait " + SecondsText(s.hundredths));
            settled = LetTimePass(s.hundredths);
            break;
        case StepExpect:
            for (const NamedCondition &c : s.conditions) {
                if (NameOn(c.name) != c.on) {
                    Fail(&v, s,
                         c.name + " is " + (c.on ? "off " : "on ") + "(" + After(moves) + ")");
                    break;
                }
            }
            break;
        case StepNever:
            Never(s, depth, &v); // from the start; the steps go on from where they were
            break;
        case StepFault:
            break; // there from the start
        }
        if (v.result == CheckFail)
            break;
        if (!settled) {
            Fail(&v, s, Unsettled(moves));
            break;
        }
    }
    NamedRunEnd();
    return v;
}

// ---- operations -------------------------------------------------------------------------
CheckVerdict RunCheck(const CheckScript &check, int depth)
{
    FaultTable own = Faults;
    CheckVerdict v = RunCheckWith(check, depth);
    Faults = own;
    return v;
}

std::string VerdictText(const CheckVerdict &v)
{
    std::string line;
    if (v.result == CheckPass)
        line += "pass";
    else if (v.result == CheckFail)
        line += "fail: line " + std::to_string(v.line) + ", " + v.step + ": " + v.detail;
    else
        line += v.detail;
    std::vector<std::string> more = v.proofs;
    for (const std::string &n : v.notes)
        more.push_back("note: " + n);
    if (!more.empty()) {
        line += " (";
        for (size_t i = 0; i < more.size(); i++)
            line += (i ? "; " : "") + more[i];
        line += ")";
    }
    return line;
}
