// list_changes.cpp: the notes of the list operations, and running them back and forth.
#include "circuit/list_changes.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "circuit/grid_index.h"
#include "circuit/record_pool.h"

// ---- state ----------------------------------------------------------------------------
NoteTargets Noting;

// ---- noting ---------------------------------------------------------------------------
static HeadsChange Heads()
{
    return {data_list, FirstElement, LastElement, Node_list, NeutralRow};
}

// A change between edits goes into both steps beside the history's position: the
// step before runs it last, the step after undoes it first.
template <typename Change, typename Member> static void Note(const Change &c, Member member)
{
    if (Noting.round != RecordRound())
        return;
    if (Noting.edit != nullptr) {
        (Noting.edit->*member).push_back(c);
        return;
    }
    if (Noting.before != nullptr)
        (Noting.before->*member).push_back(c);
    if (Noting.after != nullptr)
        (Noting.after->*member).push_front(c);
}

void NoteElement(Element *e)
{
    Note(ElementChange{e, *e}, &ChangeLog::elements);
}

void NoteNode(Node *n)
{
    Note(NodeChange{n, *n}, &ChangeLog::nodes);
}

void NoteHeads()
{
    Note(Heads(), &ChangeLog::heads);
}

void NoteFaults()
{
    Note(Faults, &ChangeLog::faults);
}

static bool BesideSteps()
{
    return Noting.round == RecordRound() && (Noting.before != nullptr || Noting.after != nullptr);
}

void NoteElementMade(Element *e)
{
    if (Noting.edit != nullptr)
        Noting.edit->elements_made.push_back(e);
    else if (BesideSteps())
        Noting.lost = true;
}

void NoteNodeMade(Node *n)
{
    if (Noting.edit != nullptr)
        Noting.edit->nodes_made.push_back(n);
    else if (BesideSteps())
        Noting.lost = true;
}

void NoteElementGone(Element *e)
{
    if (Noting.edit != nullptr) {
        Noting.edit->elements_gone.push_back(e);
        return;
    }
    if (BesideSteps())
        Noting.lost = true;
    GiveElement(e);
}

void NoteNodeGone(Node *n)
{
    if (Noting.edit != nullptr) {
        Noting.edit->nodes_gone.push_back(n);
        return;
    }
    if (BesideSteps())
        Noting.lost = true;
    GiveNode(n);
}

// ---- running --------------------------------------------------------------------------
static void Trade(ElementChange *c)
{
    std::swap(*c->record, c->before);
}

static void Trade(NodeChange *c)
{
    std::swap(*c->record, c->before);
}

static void Trade(HeadsChange *c)
{
    HeadsChange now = Heads();
    data_list = c->data_list;
    FirstElement = c->first;
    LastElement = c->last;
    Node_list = c->node_list;
    NeutralRow = c->neutral_row;
    *c = now;
}

static void Trade(FaultTable *c)
{
    std::swap(Faults, *c);
}

// Changes of different records commute; those of one record run in their order.
template <typename Changes> static void Backwards(Changes *changes)
{
    for (auto c = changes->rbegin(); c != changes->rend(); ++c)
        Trade(&*c);
}

template <typename Changes> static void Forwards(Changes *changes)
{
    for (auto &c : *changes)
        Trade(&c);
}

void RunChangesBackwards(ChangeLog *log)
{
    Backwards(&log->elements);
    Backwards(&log->nodes);
    Backwards(&log->heads);
    Backwards(&log->faults);
    IndexChangesRan(*log);
}

void RunChangesForwards(ChangeLog *log)
{
    Forwards(&log->elements);
    Forwards(&log->nodes);
    Forwards(&log->heads);
    Forwards(&log->faults);
    IndexChangesRan(*log);
}

// ---- an edit's log --------------------------------------------------------------------
static_assert(RecordFieldsListed(), "a new field of a record belongs in SameContent or not");
// What an edit sets and the editor, the files and the listing see; not what a run
// leaves behind (timer targets, contact flags, the drivers it links before it starts).
static bool SameContent(const Element &a, const Element &b)
{
    return a.Next == b.Next && SameName(a.Name, b.Name) && a.Posx == b.Posx && a.Posy == b.Posy &&
           a.Idle == b.Idle && a.Kind == b.Kind && a.nn == b.nn && a.OrigKind == b.OrigKind &&
           a.Upcon == b.Upcon && a.Downcon == b.Downcon && a.Delay == b.Delay;
}

static bool SameContent(const Node &a, const Node &b)
{
    return a.Partner == b.Partner && a.Next == b.Next && a.x == b.x && a.y == b.y &&
           a.downcon == b.downcon && a.Idle == b.Idle && a.ViaWire == b.ViaWire && a.Fed == b.Fed &&
           a.nn == b.nn;
}

// The first note of each record holds its content before the edit; the later ones go,
// and so does the first when the record is as it was.
template <typename Change> static void KeepFirstOfEach(std::deque<Change> *changes)
{
    std::stable_sort(changes->begin(), changes->end(), [](const Change &a, const Change &b) {
        return std::less<const void *>()(a.record, b.record);
    });
    auto kept = changes->begin();
    for (auto c = changes->begin(); c != changes->end(); ++c) {
        if (c != changes->begin() && c->record == (c - 1)->record)
            continue;
        if (!SameContent(c->before, *c->record))
            *kept++ = *c;
    }
    changes->erase(kept, changes->end());
}

bool TidyEditChanges(ChangeLog *log)
{
    KeepFirstOfEach(&log->elements);
    KeepFirstOfEach(&log->nodes);
    if (!log->heads.empty()) {
        HeadsChange first = log->heads.front(), now = Heads();
        log->heads.clear();
        if (first.data_list != now.data_list || first.first != now.first ||
            first.last != now.last || first.node_list != now.node_list ||
            first.neutral_row != now.neutral_row)
            log->heads.push_back(first);
    }
    if (!log->faults.empty()) {
        FaultTable first = log->faults.front();
        log->faults.clear();
        if (!SameFaults(first, Faults))
            log->faults.push_back(first);
    }
    // A record made or gone always changed a link or a head.
    return !log->elements.empty() || !log->nodes.empty() || !log->heads.empty() ||
           !log->faults.empty();
}

unsigned long long ChangeLogBytes(const ChangeLog &log)
{
    // A record made or gone is kept whole, and its pointer as well.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    return log.elements.size() * sizeof(ElementChange) + log.nodes.size() * sizeof(NodeChange) +
           log.heads.size() * sizeof(HeadsChange) + log.faults.size() * sizeof(FaultTable) +
           (log.elements_made.size() + log.elements_gone.size()) *
               (sizeof(Element *) + sizeof(Element)) +
           (log.nodes_made.size() + log.nodes_gone.size()) * (sizeof(Node *) + sizeof(Node));
    // NOLINTEND(bugprone-sizeof-expression)
}

void GiveHeldRecords(ChangeLog *log, bool gone)
{
    for (Element *e : gone ? log->elements_gone : log->elements_made)
        GiveElement(e);
    for (Node *n : gone ? log->nodes_gone : log->nodes_made)
        GiveNode(n);
}
