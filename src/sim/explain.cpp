// explain.cpp: the circuit as the scan feeds it, as a graph: an item is fed by the
// item before it in its column where the scan passes potential between them, a wire's
// two ends feed each other, and wire ends at one point join. The run's own states
// (Idle) say what is live; the graph says where potential could have come from.
#include "sim/explain.h"
#include "circuit/traversal.h"
#include "editor/view.h"
#include "sim/run_pace.h"
#include <cstdio>
#include <unordered_map>

// ---- the graph --------------------------------------------------------------------------
struct Item {
    const Element *e; // one of the two
    const Node *n;
};

static struct {
    std::vector<Item> items;             // in the run's merged order
    std::vector<std::vector<int>> feeds; // feeds[i]: the items i passes potential to
    std::vector<std::vector<int>> fedby; // the same edges, reversed
    std::vector<bool> from_rail;         // an element of the top row: fed by "R" itself
} graph;

static int ColumnOf(const Item &it)
{
    return it.e ? it.e->Posx : it.n->x - 1;
}

static bool Live(const Item &it)
{
    return (it.e ? it.e->Idle : it.n->Idle) == 0;
}

// Whether the scan carries potential from `above` to `below`, the next item in its column.
static bool PassesDown(const Item &above, const Item &below)
{
    if (above.e && below.e)
        return above.e->Downcon >= below.e->Posy;
    if (above.e) {
        const Element *p = above.e;
        return below.n->y == p->Posy + 1 || (p->Downcon > p->Posy && p->Downcon == below.n->y);
    }
    const Node *l = above.n;
    if (below.e)
        return below.e->Posy == l->y || (l->downcon > l->y && l->downcon == below.e->Posy);
    return below.n->y == l->downcon;
}

static void Edge(int from, int to)
{
    graph.feeds[from].push_back(to);
    graph.fedby[to].push_back(from);
}

static void BuildGraph()
{
    graph.items.clear();
    const Element *e = data_list;
    const Node *n = Node_list;
    while (e || n) {
        if (n && (!e || NodeBeforeElement(n, e))) {
            graph.items.push_back({nullptr, n});
            n = n->Next;
        } else {
            graph.items.push_back({e, nullptr});
            e = e->Next;
        }
    }
    size_t count = graph.items.size();
    graph.feeds.assign(count, {});
    graph.fedby.assign(count, {});
    graph.from_rail.assign(count, false);
    std::unordered_map<const Node *, int> index;
    for (size_t i = 0; i < count; i++) {
        const Item &it = graph.items[i];
        if (it.n)
            index[it.n] = int(i);
        if (it.e && it.e->Posy == 0)
            graph.from_rail[i] = true;
        else if (i > 0 && ColumnOf(graph.items[i - 1]) == ColumnOf(it) &&
                 PassesDown(graph.items[i - 1], it))
            Edge(int(i) - 1, int(i));
    }
    for (size_t i = 0; i < count; i++) {
        const Node *m = graph.items[i].n;
        if (!m)
            continue;
        if (m->Partner)
            Edge(int(i), index[m->Partner]);
        // Wire ends at one point join both ways.
        for (size_t j = i + 1; j < count && graph.items[j].n && graph.items[j].n->x == m->x &&
                               graph.items[j].n->y == m->y;
             j++) {
            Edge(int(i), int(j));
            Edge(int(j), int(i));
        }
    }
}

// Every item reached from the starts along `edges`, passing only through items that
// `pass` allows (the starts themselves included).
template <typename Pass>
static std::vector<bool> Reach(const std::vector<int> &starts,
                               const std::vector<std::vector<int>> &edges, Pass pass)
{
    std::vector<bool> seen(graph.items.size(), false);
    std::vector<int> todo;
    for (int s : starts)
        if (!seen[s] && pass(s)) {
            seen[s] = true;
            todo.push_back(s);
        }
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        for (int j : edges[i])
            if (!seen[j] && pass(j)) {
                seen[j] = true;
                todo.push_back(j);
            }
    }
    return seen;
}

// ---- the words --------------------------------------------------------------------------
static std::string NameOf(const Element *e)
{
    char text[4];
    NameText(e, text);
    return text;
}

static const char *TimerWord(int kind)
{
    switch (kind) {
    case OnDelayTimer:
        return "on-delay";
    case OffDelayTimer:
        return "off-delay";
    case IntervalTimer:
        return "interval";
    default:
        return "pulse";
    }
}

// "3.2 s of 5 s" for a running timer, read against the run's time.
static std::string TimerProgress(const Element *t, const ClockTime &now)
{
    const char *word = TimerWord(t->OrigKind);
    if (t->TgtHour == TimerIdle)
        return std::string(word) + ", not started";
    if (t->TgtHour == TimerHeld)
        return std::string(word) + ", held while fed";
    ClockTime target = {t->TgtHour, t->TgtMin, t->TgtSec, t->TgtHund, t->TgtDay};
    int64_t delay = t->Delay > 0 ? t->Delay : 0;
    int64_t gone = int64_t(ClockHundredths(now)) - (int64_t(ClockHundredths(target)) - 100 * delay);
    if (gone < 0)
        gone = 0;
    if (gone > 100 * delay)
        gone = 100 * delay;
    char text[64];
    snprintf(text, sizeof text, "%s, %d.%d s of %d s", word, int(gone / 100), int(gone % 100 / 10),
             int(delay));
    return text;
}

// Why an element that is fed, or stands on the top row, carries nothing.
static std::string Reason(const Element *x, const ClockTime &now)
{
    std::string name = NameOf(x);
    uint8_t k = x->Kind;
    if (k >= 16 || !OpenKinds[k])
        return name + " waits for the scan";
    std::string why;
    bool worked = k != x->OrigKind;
    const Element *d = x->Driver;
    int form = k & 7;
    if (form == PushButtonNO)
        why = worked ? "pressed" : "not pressed";
    else if (form == LimitSwitchNO || form == ThermalContactNO)
        why = worked ? "operated" : "not operated";
    else if (form == ContactNO)
        why = !d ? "no coil " + name : "coil " + NameOf(d) + (d->Idle == 0 ? " is on" : " is off");
    else
        why = d ? TimerProgress(d, now) : "no timer " + name;
    return name + " is open (" + why + ")";
}

static std::string NodeReason(const Node *n)
{
    char text[80];
    snprintf(text, sizeof text, "no potential crosses the wire at column %d, row %d", int(n->x),
             int(n->y) + 1);
    return text;
}

// ---- operations -------------------------------------------------------------------------
Explanation ExplainLoad(const Element *load, const ClockTime &now)
{
    BuildGraph();
    Explanation out;
    out.live = load->Idle == 0;
    int at = -1;
    std::vector<int> rail;
    for (size_t i = 0; i < graph.items.size(); i++) {
        if (graph.items[i].e == load)
            at = int(i);
        if (graph.from_rail[i])
            rail.push_back(int(i));
    }
    auto live = [](int i) { return Live(graph.items[i]); };
    std::vector<bool> powered = Reach(rail, graph.feeds, live);
    if (out.live) {
        std::vector<bool> feeding = Reach({at}, graph.fedby, live);
        for (size_t i = 0; i < graph.items.size(); i++)
            if ((powered[i] && feeding[i]) || int(i) == at) {
                if (graph.items[i].e)
                    out.elements.push_back(graph.items[i].e);
                else
                    out.nodes.push_back(graph.items[i].n);
            }
        return out;
    }
    std::vector<bool> could_feed = Reach({at}, graph.fedby, [](int) { return true; });
    const Element *first = nullptr;
    const Node *first_node = nullptr;
    for (size_t i = 0; i < graph.items.size(); i++) {
        if (!could_feed[i] || live(int(i)))
            continue;
        bool fed = graph.from_rail[i];
        for (int j : graph.fedby[i])
            fed = fed || powered[j];
        if (!fed)
            continue;
        if (const Element *x = graph.items[i].e) {
            out.elements.push_back(x);
            first = first ? first : x;
        } else {
            out.nodes.push_back(graph.items[i].n);
            first_node = first_node ? first_node : graph.items[i].n;
        }
    }
    std::string why = first        ? Reason(first, now)
                      : first_node ? NodeReason(first_node)
                                   : "no path from R";
    out.text = NameOf(load) + " off: " + why;
    return out;
}

// "2", "2 and 3", "2, 3 and 12": columns from 1, each on another page marked with it.
static std::string ColumnList(const std::vector<int> &columns)
{
    std::string text;
    for (size_t i = 0; i < columns.size(); i++) {
        if (i > 0)
            text += i + 1 == columns.size() ? " and " : ", ";
        text += std::to_string(columns[i] + 1);
        int page = columns[i] / 8;
        if (page != ViewColumnPage)
            text += " (page " + std::to_string(page + 1) + ")";
    }
    return text;
}

static void Group(std::string *text, const char *one, const char *many,
                  const std::vector<int> &columns)
{
    if (columns.empty())
        return;
    if (text->back() != ' ')
        *text += "; ";
    // The list runs in column order, so two of a column stand side by side: named once.
    std::vector<int> distinct;
    for (int c : columns)
        if (distinct.empty() || distinct.back() != c)
            distinct.push_back(c);
    *text += columns.size() == 1 ? one : many;
    *text += distinct.size() == 1 ? " in column " : " in columns ";
    *text += ColumnList(distinct);
}

std::string CrossReference(const Element *e, std::vector<const Element *> *others)
{
    others->clear();
    if (e->Name.len == 0)
        return "";
    std::vector<int> coils, timers, loads, contacts, inputs;
    for (const Element *x = data_list; x; x = x->Next) {
        if (!SameName(x->Name, e->Name))
            continue;
        if (x != e)
            others->push_back(x);
        int k = x->OrigKind;
        if (IsTimerKind(k))
            timers.push_back(x->Posx);
        else if (k >= Coil && k <= CoilDoubleStroke)
            coils.push_back(x->Posx);
        else if (IsLoadKind(k))
            loads.push_back(x->Posx);
        else if (IsContactKind(k))
            contacts.push_back(x->Posx);
        else
            inputs.push_back(x->Posx);
    }
    std::string text = NameOf(e) + ": ";
    Group(&text, "coil", "coils", coils);
    Group(&text, "timer", "timers", timers);
    Group(&text, "load", "loads", loads);
    Group(&text, "contact", "contacts", contacts);
    Group(&text, "button or switch", "buttons and switches", inputs);
    return text;
}
