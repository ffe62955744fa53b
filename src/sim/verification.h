// verification.h: the list of loads and the states a run must reach.
#pragma once
#include "circuit/circuit.h"
#include <cstdint>

struct VerifyEntry {
    PString3 name;    // empty: the slot is free
    uint8_t expected; // 0 "ON", 1 "OFF"
    uint8_t actual;   // Idle of the element of that name, as a run last saw it
};
extern VerifyEntry VerifyList[10];
extern bool VerifyActive, VerifyOk;

// VerifyOk := a run is on, at least one entry is filled, and every filled entry
// has its actual state equal to its expected one.
void CheckVerification();
