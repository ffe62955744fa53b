// together.h: work split into parts that run at the same time, on as many processors
// as the machine has for them.
#pragma once

// Runs task(context, 0) ... task(context, parts - 1) and returns when all have ended.
// Every part but the first runs on a thread of its own; a part that can have no thread
// runs after the first. Parts must not write the same memory.
void RunParts(int parts, void (*task)(void *context, int part), void *context);

// Processors the machine offers this program; at least 1.
int ProcessorCount();
