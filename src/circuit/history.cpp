// history.cpp: the states before the edits that can be undone and after those that
// can be redone, and the circuit last saved or opened, to set CircuitSaved by.
#include "circuit/history.h"

#include <deque>
#include <utility>

#include "circuit/view.h"
#include "platform/console.h"

static struct {
    std::deque<CircuitState> undo; // the newest last
    std::deque<CircuitState> redo; // the next to redo last
    CircuitState saved;            // the empty circuit the program starts with
    bool saved_known = true;       // false: no circuit in memory was saved or opened
} history;

static unsigned long long StateBytes(const CircuitState &s)
{
    return s.elements.size() * sizeof(ElementState) + s.nodes.size() * sizeof(NodeState);
}

void RecordEdit(CircuitState before)
{
    if (SameCircuit(before, TakeCircuitState()))
        return;
    history.redo.clear();
    history.undo.push_back(std::move(before));
    unsigned long long bytes = 0;
    for (const CircuitState &s : history.undo)
        bytes += StateBytes(s);
    while (history.undo.size() > HistorySteps ||
           (history.undo.size() > 1 && bytes > HistoryBytes)) {
        bytes -= StateBytes(history.undo.front());
        history.undo.pop_front();
    }
}

void StartHistory()
{
    history.undo.clear();
    history.redo.clear();
    history.saved_known = CircuitSaved == 1;
    if (history.saved_known)
        history.saved = TakeCircuitState();
}

void CircuitWasSaved()
{
    history.saved = TakeCircuitState();
    history.saved_known = true;
}

// Takes the newest state of from, and leaves the circuit it replaces on to.
static void Travel(std::deque<CircuitState> *from, std::deque<CircuitState> *to)
{
    if (from->empty()) {
        ConBeep();
        return;
    }
    to->push_back(TakeCircuitState());
    PutCircuitState(from->back());
    from->pop_back();
    CircuitSaved = history.saved_known && SameCircuit(history.saved, TakeCircuitState());
    RedrawRestored();
}

void UndoCommand()
{
    Travel(&history.undo, &history.redo);
}

void RedoCommand()
{
    Travel(&history.redo, &history.undo);
}
