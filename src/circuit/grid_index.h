// grid_index.h: where a grid column's records stand in the lists, so that an edit finds
// its place without walking a list from its head. For every element column and every
// node column it holds the first and the last record of the column; the lists and their
// order are untouched by it. The list operations (circuit.cpp) and running the history's
// changes (list_changes.cpp) keep it; after the lists were built afresh or released
// whole it is built again from them, once, when it is next asked about more than a
// list's first records (a view at the first columns is found from the heads).
#pragma once
#include "circuit/circuit.h"

struct ChangeLog;

// ---- questions --------------------------------------------------------------------------
// The last element whose cell comes before (column, row) in list order; null when none.
Element *ElementBefore(int column, int row);
// The first element of the column or of a column after it; null when none.
Element *ElementFrom(int column);
// The last node whose point comes before (x, y); null when none.
Node *NodeBefore(int x, int y);
// The first node of node column x or of one after it; null when none.
Node *NodeFrom(int x);

// ---- keeping it ---------------------------------------------------------------------------
// For the list operations: e or n has just been linked in, or just taken out from
// behind pred (anything when it was the head); its own Next still holds what followed.
void IndexElementLinked(Element *e);
void IndexElementUnlinked(Element *e, Element *pred);
void IndexNodeLinked(Node *n);
void IndexNodeUnlinked(Node *n, Node *pred);
// After a log of changes ran either way: the columns of its records are read again.
void IndexChangesRan(const ChangeLog &log);
// The lists were released whole or are being built afresh.
void DropGridIndex();
