// voltage_tester.h: what a two-pole voltage tester shows between two points of the
// circuit as it stands, from a DC model of it.
#pragma once
#include <cstdint>

enum { SupplyVolts = 230 };

// The reading in whole volts between two absolute node positions: the phase rail at
// SupplyVolts against the neutral rail, every load an equal resistance, conducting
// contacts and whole wires shorts, open contacts, broken wires and burnt loads open,
// and the tester itself a high resistance between the two points.
int TesterReading(uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by);
