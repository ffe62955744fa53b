// neutral_shift.h: moving the neutral rail down by a typed number of rows.
#pragma once

void ShiftNeutral(); // the Edit menu's Shift N
