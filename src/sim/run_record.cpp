// run_record.cpp: what a run did, for its timing chart: the changes of named elements
// in a ring that keeps the last ten minutes and the last changes of a long run.
#include "sim/run_record.h"
#include <unordered_map>

RunRecord LastRun;

// ---- state ----------------------------------------------------------------------------
static struct {
    std::vector<RecordChange> ring; // taken once, at the first run: the scan never allocates
    size_t head, count;             // the oldest change kept, and how many there are
    std::unordered_map<const Element *, uint16_t> track_of;
    std::vector<uint8_t> latest; // each track's state as of its latest change
} record;

static RecordGroup GroupOf(int kind)
{
    if (kind == LimitSwitchNO || kind == LimitSwitchNC || kind == ThermalContactNO ||
        kind == ThermalContactNC || kind == PushButtonNO || kind == PushButtonNC)
        return GroupSwitches;
    if (kind < Coil)
        return GroupContacts;
    if (kind <= PulseTimer)
        return GroupCoils;
    return GroupLoads;
}

// Closed for a switch or contact, by its present form; energised for a load.
static uint8_t StateOf(const Element *e)
{
    if (e->OrigKind < Coil)
        return e->Kind >= ContactNC && e->Kind <= PushButtonNC ? 1 : 0;
    return e->Idle == 0 ? 1 : 0;
}

void RecordRunStart(uint32_t start_clock)
{
    if (record.ring.empty())
        record.ring.resize(RecordMaxChanges);
    record.head = record.count = 0;
    record.track_of.clear();
    LastRun = {};
    LastRun.recorded = LastRun.in_progress = true;
    LastRun.start_clock = start_clock;
    for (const Element *e = data_list; e; e = e->Next) {
        if (e->Name.len == 0)
            continue;
        size_t t = 0;
        while (t < LastRun.tracks.size() && !(LastRun.tracks[t].kind == e->OrigKind &&
                                              SameName(LastRun.tracks[t].name, e->Name)))
            t++;
        if (t == LastRun.tracks.size()) {
            if (t == 65535)
                continue; // more names than a chart could show rows
            int16_t delay = IsTimerKind(e->OrigKind) ? e->Delay : 0;
            LastRun.tracks.push_back(
                {e->Name, e->OrigKind, GroupOf(e->OrigKind), StateOf(e), delay});
        }
        record.track_of[e] = uint16_t(t);
    }
    record.latest.clear();
    for (const RecordTrack &t : LastRun.tracks)
        record.latest.push_back(t.first_state);
}

// The oldest change leaves the ring; the states it set become the first states.
static void DropOldest()
{
    const RecordChange &c = record.ring[record.head];
    if (c.state != StateTimerStarted)
        LastRun.tracks[c.track].first_state = c.state;
    LastRun.kept_from = c.time;
    record.head = (record.head + 1) % RecordMaxChanges;
    record.count--;
}

static void Append(uint16_t track, uint8_t state, uint32_t time)
{
    if (record.count == RecordMaxChanges)
        DropOldest();
    record.ring[(record.head + record.count) % RecordMaxChanges] = {time, track, state};
    record.count++;
    while (record.count > 0 && record.ring[record.head].time + RecordMaxHundredths < time)
        DropOldest();
    if (time > RecordMaxHundredths && LastRun.kept_from < time - RecordMaxHundredths)
        LastRun.kept_from = time - RecordMaxHundredths;
    LastRun.end = time;
}

void RecordElement(const Element *e, uint32_t time)
{
    auto found = record.track_of.find(e);
    if (found == record.track_of.end())
        return;
    uint8_t state = StateOf(e);
    // Several contacts of one name and kind change one after the other: one change.
    if (record.latest[found->second] == state)
        return;
    record.latest[found->second] = state;
    Append(found->second, state, time);
}

void RecordTimerStart(const Element *timer, uint32_t time)
{
    auto found = record.track_of.find(timer);
    if (found != record.track_of.end())
        Append(found->second, StateTimerStarted, time);
}

void RecordRunEnd(uint32_t time)
{
    LastRun.in_progress = false;
    if (time > LastRun.end)
        LastRun.end = time;
}

size_t RecordedChanges()
{
    return record.count;
}

const RecordChange &RecordedChange(size_t i)
{
    return record.ring[(record.head + i) % RecordMaxChanges];
}

const char *KindName(int kind)
{
    static const char *const names[32] = {
        "ContactNO",
        "OnDelayContactNO",
        "OffDelayContactNO",
        "LimitSwitchNO",
        "IntervalContactNO",
        "PulseContactNO",
        "ThermalContactNO",
        "PushButtonNO",
        "ContactNC",
        "OnDelayContactNC",
        "OffDelayContactNC",
        "LimitSwitchNC",
        "IntervalContactNC",
        "PulseContactNC",
        "ThermalContactNC",
        "PushButtonNC",
        "Coil",
        "CoilTwoStrokes",
        "CoilLinked",
        "CoilPulseMark",
        "CoilUnderVoltage",
        "CoilLinkedHourglass",
        "CoilDoubleStroke",
        "OnDelayTimer",
        "OffDelayTimer",
        "IntervalTimer",
        "PulseTimer",
        "Lamp",
        "Horn",
        "Bell",
        "Siren",
        "LampOnBox",
    };
    return kind >= 0 && kind < 32 ? names[kind] : "";
}
