// record_pool.h: where element and node records come from and where they go back.
// Records are cut from blocks of many; a circuit released as a whole gives its blocks
// back at once, and they serve the next circuit without asking the system again. The
// same code runs in every build; under AddressSanitizer the room a block holds but has
// not handed out is poisoned, so that a record used after its release is reported.
#pragma once
#include <cstddef>

#include "circuit/circuit.h"

// A value-initialised record (every field 0 or null), for the editor. Never null:
// running out of memory ends the program, as any allocation that fails does.
Element *TakeElement();
Node *TakeNode();
// For a loop that makes many, such as the reader: room for records standing one after
// another, as many as `want` (at least 1), or fewer where the block at hand ends; *first
// is the first of them and the count is returned. 0 when memory has run out; nothing
// is taken then. The room is not initialised: the caller writes every record whole.
size_t TakeElementSpace(Element **first, size_t want);
size_t TakeNodeSpace(Node **first, size_t want);
// One record back; it must come from the take of its type and be in no list.
void GiveElement(Element *e);
void GiveNode(Node *n);
// Every record taken so far goes back at once; the blocks are kept for the next circuit.
void GiveAllRecords();
// How many times every record went back at once (GiveAllRecords, KeepRecordsAside): a
// holder of records from an earlier count holds records that are gone.
unsigned long RecordRound();

// A circuit built beside the one in the lists, to take its place only once it is whole.
// Records taken after SetRecordsAside stand apart from all taken before: GiveAllRecords
// then gives back only those taken before. KeepRecordsAside makes the records set aside
// the ordinary ones and gives back every record taken before (the lists that held them
// must be gone). GiveRecordsAside gives the records set aside back instead, their blocks
// to the system, and leaves the pool as it was. No record is given back one at a time
// while some are set aside.
void SetRecordsAside();
void KeepRecordsAside();
void GiveRecordsAside();
