// record_memory.h: room for many records at once, taken from the system with every page
// already there, so that filling it costs no fault for each fresh page.
#pragma once
#include <cstddef>

// Room of `bytes`, zeroed; nullptr when the system has none that large.
void *MapRecordMemory(size_t bytes);
// Room from MapRecordMemory back to the system, with the size it was taken with.
void UnmapRecordMemory(void *at, size_t bytes);
