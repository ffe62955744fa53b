// list_changes.h: the changes the list operations make, noted as they are made, so
// that the history can run them backwards and forwards again.
#pragma once
#include <deque>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/faults.h"

// A record as it stood before a change, beside the record itself. Running a change
// trades the two contents, so the same note takes the lists back and forth.
struct ElementChange {
    Element *record;
    Element before;
};
struct NodeChange {
    Node *record;
    Node before;
};
struct HeadsChange { // data_list, FirstElement, LastElement, Node_list and NeutralRow
    Element *data_list, *first, *last;
    Node *node_list;
    uint16_t neutral_row;
};

// The changes of one edit, or of one edit and the changes made around it between edits.
// Records made stand in the lists after the edit; records gone stood in them before and
// are kept here, not given back, so that running the changes backwards links them again.
struct ChangeLog {
    std::deque<ElementChange> elements; // oldest first
    std::deque<NodeChange> nodes;
    std::deque<HeadsChange> heads;
    std::deque<FaultTable> faults; // the whole table before each change
    std::vector<Element *> elements_made, elements_gone;
    std::vector<Node *> nodes_made, nodes_gone;
};

// Where the notes go, set by the history. During an edit all go to `edit`. Between
// edits the lists change only in their fields (Refresh, a run, Save); those notes go to
// the back of `before` (the step that led to the lists as they are) and to the front
// of `after` (the step that leads on from them), so that both still run exactly. With
// all three null nothing is noted, and nothing once the lists have been released whole
// since the targets were set (`round`, record_pool.h): they hold records that are gone.
// A record made or taken out between edits, with a step beside it, sets `lost`: the
// steps no longer fit the lists.
extern struct NoteTargets {
    ChangeLog *edit, *before, *after;
    unsigned long round;
    bool lost;
} Noting;

// Called by the list operations before they change a record or the heads.
void NoteElement(Element *e);
void NoteNode(Node *n);
void NoteHeads();
void NoteFaults();
// A record linked in by the operation, or unlinked: outside an edit it goes back at once.
void NoteElementMade(Element *e);
void NoteNodeMade(Node *n);
void NoteElementGone(Element *e);
void NoteNodeGone(Node *n);

// The lists as the log found them (backwards), or as it left them (forwards).
void RunChangesBackwards(ChangeLog *log);
void RunChangesForwards(ChangeLog *log);
// An edit's own log, each record kept once with its content before the edit, and the
// records whose content came back to it dropped; false when nothing changed at all.
bool TidyEditChanges(ChangeLog *log);
unsigned long long ChangeLogBytes(const ChangeLog &log); // what it holds, records kept too
// The records only the log holds go back: gone ones of a step that can no longer be
// redone into the past (`gone`), or made ones of a step that can no longer be redone.
void GiveHeldRecords(ChangeLog *log, bool gone);
