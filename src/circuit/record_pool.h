// record_pool.h: where element and node records come from and where they go back.
// Records are cut from large blocks; a circuit released as a whole gives its blocks
// back at once, and they serve the next circuit without asking the system again.
#pragma once
#include <cstddef>

#include "circuit/circuit.h"

// A value-initialised record (every field 0 or null). Never null: running out of
// memory ends the program.
Element *TakeElement();
Node *TakeNode();
// For a loop that makes many: room for records standing one after another, as many
// as `want` (at least 1), or fewer where the block at hand ends; *first is the first
// of them and the count is returned. The room is not initialised: the caller writes
// every record whole before it is used.
size_t TakeElementSpace(Element **first, size_t want);
size_t TakeNodeSpace(Node **first, size_t want);
// One record back; it must come from the take of its type and be in no list.
void GiveElement(Element *e);
void GiveNode(Node *n);
// Every record taken so far goes back at once, the blocks are kept. The two lists must
// hold every record still out; they are walked only where records are heap blocks of
// their own (under AddressSanitizer, so that a record used after its release, or never
// released, is reported).
void GiveAllRecords(Element *elements, Node *nodes);
