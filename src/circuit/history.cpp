// history.cpp: the steps of the edits, each the list of what one edit changed; undo runs
// a step backwards, redo forwards. Each state of the lists a step leads to has a number,
// and the circuit last saved or opened is one of them.
#include "circuit/history.h"

#include <deque>
#include <utility>

#include "circuit/list_changes.h"
#include "circuit/record_pool.h"

struct Step {
    ChangeLog changes;
    unsigned long number; // of the lists the step leads to
};

// ---- state ----------------------------------------------------------------------------
static struct {
    std::deque<Step> steps; // oldest first
    size_t done;            // the first `done` steps stand run
    unsigned long base;     // the number of the lists before the first step
    unsigned long saved;    // the number of the circuit last saved or opened; 0 none
    unsigned long next;     // the number the next step takes; numbers are never reused
    unsigned long round;    // the record round the steps' records belong to
    ChangeLog edit;         // the edit in progress
} history = {{}, 0, 1, 1, 2, 0, {}};

// ---- helpers --------------------------------------------------------------------------
static unsigned long Here()
{
    return history.done == 0 ? history.base : history.steps[history.done - 1].number;
}

// Changes between edits go into the steps on both sides of where the history stands.
static void AimNotes()
{
    Noting.round = history.round;
    Noting.edit = nullptr;
    Noting.before = history.done > 0 ? &history.steps[history.done - 1].changes : nullptr;
    Noting.after =
        history.done < history.steps.size() ? &history.steps[history.done].changes : nullptr;
}

static void SetCircuitSaved()
{
    CircuitSaved = Here() == history.saved ? 1 : 0;
}

// The steps go; the records only they held go back with them, unless the lists they
// were made on were released whole, and those records with them.
static void Restart()
{
    bool records_live = RecordRound() == history.round;
    for (size_t k = 0; k < history.steps.size() && records_live; k++)
        GiveHeldRecords(&history.steps[k].changes, k < history.done);
    history.steps.clear();
    history.done = 0;
    history.base = history.next++;
    history.saved = CircuitSaved == 1 ? history.base : 0;
    history.round = RecordRound();
    Noting.lost = false;
    AimNotes();
}

// Lists released or built afresh without StartHistory start it here.
static void Settle()
{
    if (RecordRound() != history.round || Noting.lost)
        Restart();
}

static void DropRedo()
{
    for (size_t k = history.done; k < history.steps.size(); k++)
        GiveHeldRecords(&history.steps[k].changes, false);
    history.steps.erase(history.steps.begin() + long(history.done), history.steps.end());
}

// All steps stand run here.
static void Trim()
{
    unsigned long long bytes = 0;
    for (const Step &s : history.steps)
        bytes += ChangeLogBytes(s.changes);
    while (history.steps.size() > HistorySteps ||
           (history.steps.size() > 1 && bytes > HistoryBytes)) {
        Step &oldest = history.steps.front();
        bytes -= ChangeLogBytes(oldest.changes);
        GiveHeldRecords(&oldest.changes, true);
        history.base = oldest.number;
        history.steps.pop_front();
        history.done--;
    }
}

// ---- operations -----------------------------------------------------------------------
void BeginEdit()
{
    Settle();
    history.edit = ChangeLog{};
    Noting.edit = &history.edit;
}

void RecordEdit()
{
    Noting.edit = nullptr;
    if (TidyEditChanges(&history.edit)) {
        DropRedo();
        history.steps.push_back({std::move(history.edit), history.next++});
        history.done++;
        Trim();
    }
    history.edit = ChangeLog{};
    AimNotes();
    SetCircuitSaved();
}

void StartHistory()
{
    Restart();
}

void CircuitWasSaved()
{
    Settle();
    history.saved = Here();
}

bool UndoStep()
{
    Settle();
    if (history.done == 0)
        return false;
    history.done--;
    RunChangesBackwards(&history.steps[history.done].changes);
    AimNotes();
    SetCircuitSaved();
    return true;
}

bool RedoStep()
{
    Settle();
    if (history.done == history.steps.size())
        return false;
    RunChangesForwards(&history.steps[history.done].changes);
    history.done++;
    AimNotes();
    SetCircuitSaved();
    return true;
}
