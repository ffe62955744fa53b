// run_record.h: what a run did, for its timing chart: every change of a named element
// (a switch or contact opening or closing, a coil, timer or load energised or not) and
// every timer start, against the run's clock. The last run's record stays until the
// next run starts.
#pragma once
#include "circuit/circuit.h"
#include <cstddef>
#include <cstdint>
#include <vector>

enum RecordGroup : uint8_t {
    GroupSwitches, // push-buttons, limit switches, thermal contacts: worked by clicks
    GroupCoils,    // coils and timers
    GroupLoads,    // lamps, horns, bells, sirens
    GroupContacts, // contacts worked by a coil or a timer
};

// One named element, or several of one name and kind, which always change together.
struct RecordTrack {
    PString3 name;
    uint8_t kind; // the kind at rest
    RecordGroup group;
    uint8_t first_state; // 1 closed or energised, at the first change kept
    int16_t delay;       // a timer's time in seconds
};

enum { StateTimerStarted = 2 }; // a change's state besides 0 and 1

struct RecordChange {
    uint32_t time; // hundredths since the run's start
    uint16_t track;
    uint8_t state; // 1 closed or energised, 0 not; StateTimerStarted
};

// At most the last ten minutes, and at most this many changes.
enum { RecordMaxChanges = 100000, RecordMaxHundredths = 60000 };

struct RunRecord {
    bool recorded;    // a run has started since the program did
    bool in_progress; // that run still goes on
    std::vector<RecordTrack> tracks;
    uint32_t kept_from;   // hundredths: the tracks' first states hold from here
    uint32_t end;         // hundredths: the run ended here, or was last seen
    uint32_t start_clock; // hundredths since midnight when the run started
};
extern RunRecord LastRun;

// The run's side: at its start (after contacts are linked, every element at rest), at
// each change of an element's state, at each timer start, and at its end.
void RecordRunStart(uint32_t start_clock);
void RecordElement(const Element *e, uint32_t time);
void RecordTimerStart(const Element *timer, uint32_t time);
void RecordRunEnd(uint32_t time);

// The kept changes in order of time, oldest first.
size_t RecordedChanges();
const RecordChange &RecordedChange(size_t i);
// The kind's name as the element file's kinds are named ("PushButtonNO", "Lamp").
const char *KindName(int kind);
