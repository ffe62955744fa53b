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

// A circuit built beside the one in the lists, to take its place only once it is whole.
// Records taken after SetRecordsAside stand apart from all taken before: GiveAllRecords
// then gives back only those taken before. KeepRecordsAside makes the records set aside
// ordinary ones again; GiveRecordsAside gives them back instead (the two lists must hold
// every one of them) and leaves the pool as it was. Records are not given back one at a
// time while some are set aside.
void SetRecordsAside();
void KeepRecordsAside();
void GiveRecordsAside(Element *elements, Node *nodes);
