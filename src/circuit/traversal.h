// traversal.h: putting the lists into the form a run walks, and linking contacts
// to the coils and timers that bear their names.
#pragma once
#include "circuit/circuit.h"

// The merged order of elements and nodes: column, then row; a node before an
// element at the same point.
bool ElementBeforeNode(const Element *e, const Node *n);
bool NodeBeforeElement(const Node *n, const Element *e);
void PrepareTraversal();
void LinkContacts();
