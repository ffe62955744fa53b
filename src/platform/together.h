// together.h: two pieces of work at the same time, on two processors where the machine
// has them.
#pragma once

// Runs first(context) and second(context) and returns when both have ended. The second
// runs on a thread of its own; when no thread can be had, it runs after the first.
// The two must not write the same memory.
void RunTogether(void (*first)(void *), void (*second)(void *), void *context);
