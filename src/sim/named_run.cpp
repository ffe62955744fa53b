// named_run.cpp: the run by names: the scan stepped a whole cycle at a time with no
// screen, on a clock that moves only when told, until the state at the start of a
// cycle is the one before it; and the search of the states it can reach.
#include "sim/named_run.h"
#include "circuit/circuit.h"
#include "circuit/traversal.h"
#include "sim/run.h"
#include "sim/scan.h"
#include <deque>
#include <unordered_map>

// ---- state ----------------------------------------------------------------------------
static struct {
    uint64_t now;    // the run's clock, hundredths since its first midnight
    int items;       // elements and nodes: the passes of one cycle of the scan
    int cycle_limit; // cycles a change may take to settle before the run is unsettled
} named;

static const uint64_t StartClock = 10ull * 3600 * 100; // 10:00:00.00, as the replay's

// ---- names ----------------------------------------------------------------------------
static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

static bool NameIs(const Element *e, const std::string &name)
{
    if (e->Name.len != name.size())
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (Upper(e->Name.ch[i]) != Upper(name[i]))
            return false;
    return true;
}

static NameRole RoleOf(const Element *e)
{
    if (IsClickableKind(e->OrigKind))
        return NameInput;
    if (IsLoadKind(e->OrigKind))
        return NameLoad;
    return IsContactKind(e->OrigKind) ? NameContact : NameMissing;
}

// The first element of the name in the strongest role.
static const Element *Named(const std::string &name)
{
    const Element *best = nullptr;
    for (const Element *e = data_list; e; e = e->Next)
        if (NameIs(e, name) && RoleOf(e) != NameMissing && (!best || RoleOf(e) < RoleOf(best)))
            best = e;
    return best;
}

NameRole RoleOfName(const std::string &name)
{
    const Element *e = Named(name);
    return e ? RoleOf(e) : NameMissing;
}

bool NameOn(const std::string &name)
{
    const Element *e = Named(name);
    if (!e)
        return false;
    if (RoleOf(e) == NameLoad)
        return e->Idle == 0;
    return e->Kind != e->OrigKind;
}

// ---- the state of a run -----------------------------------------------------------------
static ClockTime NamedClock()
{
    return ClockFromHundredths(named.now);
}

static uint64_t TargetHundredths(const Element *t)
{
    return ClockHundredths({t->TgtHour, t->TgtMin, t->TgtSec, 0, t->TgtDay});
}

static bool Running(const Element *e)
{
    return IsTimerKind(e->OrigKind) && e->TgtHour != TimerIdle && e->TgtHour != TimerHeld;
}

// Everything the scan will go on from, with each running timer's target as seconds
// still to run from now (none once reached, as a reached target stays reached): two
// runs with equal keys go on alike.
static std::string StateKey()
{
    std::string key;
    key.reserve(size_t(named.items) * 3 + 8);
    uint64_t now_second = named.now / 100;
    for (const Element *e = data_list; e; e = e->Next) {
        key += char(e->Idle);
        key += char(e->Kind);
        if (Running(e)) {
            uint64_t target = TargetHundredths(e) / 100;
            uint32_t left = target > now_second ? uint32_t(target - now_second) : 0;
            key += char(0);
            key.append(reinterpret_cast<const char *>(&left), sizeof left);
        } else if (IsTimerKind(e->OrigKind) || IsContactKind(e->OrigKind)) {
            key += char(e->OnDone); // a timer's TgtHour, idle or held
            key += char(e->OffDone);
        }
    }
    for (const Node *n = Node_list; n; n = n->Next)
        key += char(n->Idle | n->Fed << 1 | n->ViaWire << 2);
    key += char(Scan.cut);
    key += char(Scan.bridge);
    key.append(reinterpret_cast<const char *>(&Scan.bx), sizeof Scan.bx);
    key.append(reinterpret_cast<const char *>(&Scan.by), sizeof Scan.by);
    return key;
}

// The state of a key, its timers counted from now; the scan at the start of a cycle.
static void PutState(const std::string &key)
{
    size_t at = 0;
    auto take = [&](void *to, size_t size) {
        key.copy(static_cast<char *>(to), size, at);
        at += size;
    };
    for (Element *e = data_list; e; e = e->Next) {
        e->Idle = uint8_t(key[at++]);
        e->Kind = uint8_t(key[at++]);
        if (IsTimerKind(e->OrigKind) && key[at] == 0) {
            at++;
            uint32_t left;
            take(&left, sizeof left);
            ClockTime t = ClockFromHundredths((named.now / 100 + left) * 100);
            e->TgtHour = t.hour;
            e->TgtMin = t.minute;
            e->TgtSec = t.second;
            e->TgtHund = 0;
            e->TgtDay = t.day;
        } else if (IsTimerKind(e->OrigKind) || IsContactKind(e->OrigKind)) {
            e->OnDone = uint8_t(key[at++]);
            e->OffDone = uint8_t(key[at++]);
        }
    }
    for (Node *n = Node_list; n; n = n->Next) {
        uint8_t bits = uint8_t(key[at++]);
        n->Idle = bits & 1;
        n->Fed = bits >> 1 & 1;
        n->ViaWire = bits >> 2 & 1;
    }
    Scan.e = data_list;
    Scan.n = Node_list;
    Scan.node_step = Scan.n && NodeBeforeElement(Scan.n, Scan.e);
    Scan.cut = uint8_t(key[at++]);
    Scan.bridge = uint8_t(key[at++]);
    take(&Scan.bx, sizeof Scan.bx);
    take(&Scan.by, sizeof Scan.by);
}

// Whole cycles of the scan until one changes nothing. A circuit settles within a cycle
// for each item a change must pass through; one still changing after that many
// switches itself (a relay whose own contact cuts it off).
static bool Settle()
{
    std::string before = StateKey();
    for (int c = 0; c < named.cycle_limit; c++) {
        for (int i = 0; i < named.items; i++)
            ScanPass();
        std::string after = StateKey();
        if (after == before)
            return true;
        before.swap(after);
    }
    return false;
}

// The next moment, after now, at which a running timer reaches its target; 0 for none.
static uint64_t NextTimerMoment()
{
    uint64_t next = 0, now_second = named.now / 100;
    for (const Element *e = data_list; e; e = e->Next) {
        if (!Running(e))
            continue;
        uint64_t target = TargetHundredths(e) / 100;
        if (target > now_second && (next == 0 || target * 100 < next))
            next = target * 100;
    }
    return next;
}

// ---- operations -------------------------------------------------------------------------
bool NamedRunStart()
{
    SetKindTables();
    PrepareTraversal();
    LinkContacts();
    ResetRunState();
    named.now = StartClock;
    named.items = 0;
    for (const Element *e = data_list; e; e = e->Next)
        named.items++;
    for (const Node *n = Node_list; n; n = n->Next)
        named.items++;
    named.cycle_limit = named.items + 64;
    ScanStart({NamedClock, nullptr, nullptr, nullptr, nullptr});
    return Settle();
}

void NamedRunEnd()
{
    ResetRunState();
}

bool OperateInput(const std::string &name, bool operated)
{
    for (Element *e = data_list; e; e = e->Next)
        if (NameIs(e, name) && IsClickableKind(e->OrigKind))
            e->Kind = operated ? OtherForm(e->OrigKind) : e->OrigKind;
    return Settle();
}

bool LetTimePass(uint32_t hundredths)
{
    uint64_t end = named.now + hundredths;
    for (uint64_t next = NextTimerMoment(); next != 0 && next <= end; next = NextTimerMoment()) {
        named.now = next;
        if (!Settle())
            return false;
    }
    named.now = end;
    return Settle();
}

// ---- exploring ----------------------------------------------------------------------------
// The inputs as a user works them: all of one name at once; a nameless one alone.
struct InputGroup {
    std::string name;
    std::vector<Element *> members;
};

static std::vector<InputGroup> InputGroups()
{
    std::vector<InputGroup> groups;
    for (Element *e = data_list; e; e = e->Next) {
        if (!IsClickableKind(e->OrigKind))
            continue;
        InputGroup *g = nullptr;
        for (InputGroup &h : groups)
            if (e->Name.len != 0 && NameIs(h.members[0], std::string(e->Name.ch, e->Name.len)))
                g = &h;
        if (!g) {
            std::string name(e->Name.ch, e->Name.len);
            if (name.empty()) // its cell, counted from 1 as the program's words count
                name = "the input at column " + std::to_string(e->Posx + 1) + ", row " +
                       std::to_string(e->Posy + 1);
            groups.push_back({name, {}});
            g = &groups.back();
        }
        g->members.push_back(e);
    }
    return groups;
}

static bool Meets(const std::vector<NamedCondition> &all)
{
    for (const NamedCondition &c : all)
        if (NameOn(c.name) != c.on)
            return false;
    return true;
}

struct Visit {
    std::string key;
    int from;         // the visit this one was reached from, -1 at the start
    std::string move; // what led here from there
    int changes;      // input changes since the start
};

static std::vector<std::string> PathTo(const std::vector<Visit> &visits, int at)
{
    std::vector<std::string> path;
    for (; at >= 0 && visits[at].from >= 0; at = visits[at].from)
        path.insert(path.begin(), visits[at].move);
    return path;
}

static Exploration Explore(const std::vector<NamedCondition> &all, int depth, size_t most)
{
    Exploration out = {};
    out.complete = true;
    if (!NamedRunStart()) {
        out.unsettled = true;
        return out;
    }
    std::vector<InputGroup> groups = InputGroups();
    std::vector<Visit> visits;
    std::unordered_map<std::string, int> seen;
    std::deque<int> queue; // fewest input changes first: time passing costs none
    visits.push_back({StateKey(), -1, "", 0});
    seen.emplace(visits[0].key, 0);
    queue.push_back(0);

    // A state reached from visit `from`: seen before, new (queued), or unsettled.
    auto reached = [&](int from, std::string move, int changes, bool settled) -> bool {
        if (!settled) {
            out.unsettled = true;
            out.path = PathTo(visits, from);
            out.path.push_back(move);
            return false;
        }
        std::string key = StateKey();
        if (seen.count(key))
            return true;
        if (changes > depth) {
            out.complete = false;
            return true;
        }
        if (visits.size() >= most) {
            out.complete = false;
            out.capped = true;
            return true;
        }
        int at = int(visits.size());
        seen.emplace(key, at);
        visits.push_back({std::move(key), from, std::move(move), changes});
        if (changes == visits[from].changes)
            queue.push_front(at);
        else
            queue.push_back(at);
        return true;
    };

    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        named.now = StartClock;
        PutState(visits[at].key);
        if (Meets(all)) {
            out.found = true;
            out.path = PathTo(visits, at);
            break;
        }
        int changes = visits[at].changes;
        uint64_t next = NextTimerMoment();
        if (next != 0) {
            std::string move = "wait " + std::to_string((next - named.now) / 100);
            named.now = next; // the key counts the timers from here
            if (!reached(at, move, changes, Settle()))
                break;
        }
        bool stop = false;
        for (const InputGroup &g : groups) {
            named.now = StartClock;
            PutState(visits[at].key);
            bool operated = g.members[0]->Kind != g.members[0]->OrigKind;
            for (Element *e : g.members)
                e->Kind = operated ? e->OrigKind : OtherForm(e->OrigKind);
            std::string move = (operated ? "release " : "press ") + g.name;
            if (!reached(at, move, changes + 1, Settle())) {
                stop = true;
                break;
            }
        }
        if (stop)
            break;
    }
    out.states = visits.size();
    return out;
}

Exploration ExploreStates(const std::vector<NamedCondition> &all, int depth, size_t most)
{
    uint64_t was_now = named.now;
    std::string was = StateKey();
    Exploration out = Explore(all, depth, most);
    named.now = was_now;
    PutState(was);
    return out;
}
