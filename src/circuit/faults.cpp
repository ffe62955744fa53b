// faults.cpp: the table of an exercise's faults and the places they stand on.
#include "circuit/faults.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "circuit/list_changes.h"

// ---- state ----------------------------------------------------------------------------
FaultTable Faults;

// ---- places ---------------------------------------------------------------------------
FaultPlace ElementPlace(const Element *e)
{
    return {false, uint16_t(e->Posx), uint16_t(e->Posy), 0, 0};
}

FaultPlace WirePlace(const Node *n)
{
    const Node *a = n, *b = n->Partner;
    if (a->x > b->x || (a->x == b->x && a->y > b->y))
        std::swap(a, b);
    return {true, a->x, a->y, b->x, b->y};
}

bool SamePlace(const FaultPlace &a, const FaultPlace &b)
{
    if (a.wire != b.wire || a.x1 != b.x1 || a.y1 != b.y1)
        return false;
    return !a.wire || (a.x2 == b.x2 && a.y2 == b.y2);
}

bool SameFaults(const FaultTable &a, const FaultTable &b)
{
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; i++)
        if (a.list[i].kind != b.list[i].kind || !SamePlace(a.list[i].place, b.list[i].place))
            return false;
    return true;
}

int FaultKindsFor(bool wire, uint8_t kind, FaultType kinds[2])
{
    if (wire) {
        kinds[0] = Broken;
        return 1;
    }
    if (kind < Coil) {
        kinds[0] = StaysOpen;
        kinds[1] = StaysClosed;
        return 2;
    }
    kinds[0] = Burnt;
    return 1;
}

bool FaultFits(const Fault &f)
{
    FaultType kinds[2];
    if (f.place.wire) {
        for (const Node *n = Node_list; n != nullptr; n = n->Next)
            if (SamePlace(WirePlace(n), f.place))
                return f.kind == Broken;
        return false;
    }
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        if (SamePlace(ElementPlace(e), f.place)) {
            int count = FaultKindsFor(false, e->OrigKind, kinds);
            return kinds[0] == f.kind || (count == 2 && kinds[1] == f.kind);
        }
    return false;
}

FaultType FaultAt(const FaultPlace &place)
{
    for (int i = 0; i < Faults.count; i++)
        if (SamePlace(Faults.list[i].place, place))
            return Faults.list[i].kind;
    return FaultNone;
}

// ---- changes --------------------------------------------------------------------------
bool AddFault(const FaultPlace &place, FaultType kind)
{
    if (Faults.count == MostFaults || FaultAt(place) != FaultNone)
        return false;
    NoteFaults();
    Faults.list[Faults.count++] = {place, kind};
    return true;
}

void RemoveFault(const FaultPlace &place)
{
    for (int i = 0; i < Faults.count; i++)
        if (SamePlace(Faults.list[i].place, place)) {
            NoteFaults();
            for (int k = i + 1; k < Faults.count; k++)
                Faults.list[k - 1] = Faults.list[k];
            Faults.count--;
            return;
        }
}

void DropUnfittingFault(const Element *e)
{
    FaultPlace place = ElementPlace(e);
    FaultType fault = FaultAt(place);
    if (fault == FaultNone)
        return;
    if (!FaultFits({place, fault}))
        RemoveFault(place);
}

void MoveFault(const FaultPlace &from, const FaultPlace &to)
{
    for (int i = 0; i < Faults.count; i++)
        if (SamePlace(Faults.list[i].place, from)) {
            NoteFaults();
            Faults.list[i].place = to;
            return;
        }
}

// ---- in words -------------------------------------------------------------------------
static const char *const KindWords[] = {"", "open", "closed", "burnt", "broken"};

const char *FaultKindWord(FaultType kind)
{
    return KindWords[kind <= Broken ? kind : 0];
}

std::string FaultPlaceText(const FaultPlace &place)
{
    char text[48];
    if (place.wire)
        snprintf(text, sizeof text, "%u,%u-%u,%u", place.x1, place.y1, place.x2, place.y2);
    else
        snprintf(text, sizeof text, "%u,%u", place.x1, place.y1);
    return text;
}

// A number 0-65535 at *s, which moves past it.
static bool Number(const char **s, uint16_t *value)
{
    if (**s < '0' || **s > '9')
        return false;
    unsigned long v = 0;
    while (**s >= '0' && **s <= '9') {
        v = v * 10 + unsigned(**s - '0');
        if (v > 65535)
            return false;
        (*s)++;
    }
    *value = uint16_t(v);
    return true;
}

static bool Pair(const char **s, uint16_t *x, uint16_t *y)
{
    if (!Number(s, x) || **s != ',')
        return false;
    (*s)++;
    return Number(s, y);
}

bool ParseFault(const std::string &text, Fault *fault)
{
    const char *s = text.c_str();
    FaultPlace p = {};
    if (!Pair(&s, &p.x1, &p.y1))
        return false;
    if (*s == '-') {
        s++;
        p.wire = true;
        if (!Pair(&s, &p.x2, &p.y2) || (p.x1 == p.x2 && p.y1 == p.y2))
            return false;
        if (p.x1 > p.x2 || (p.x1 == p.x2 && p.y1 > p.y2)) {
            std::swap(p.x1, p.x2);
            std::swap(p.y1, p.y2);
        }
    }
    if (*s != ':' && *s != ' ')
        return false;
    s++;
    for (int k = StaysOpen; k <= Broken; k++)
        if (strcmp(s, KindWords[k]) == 0) {
            // A wire can only break, and only a wire.
            if ((k == Broken) != p.wire)
                return false;
            *fault = {p, FaultType(k)};
            return true;
        }
    return false;
}
