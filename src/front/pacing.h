// pacing.h: when a real host looks past its polls, presents the picture and sleeps.
//  - Polls come in batches, and only the last of a batch looks past the count: a batch is
//    one poll while the program waits, the host's busy batch while a run is busy, and
//    longer after a button change.
//  - A changed picture is presented at most ~60 times a second.
//  - A busy run whose picture has not changed for a while, with no event since, is a
//    settled circuit scanned again and again: it is slowed to QuietPollsPerMs, counted
//    over the whole quiet spell, by sleeps that any event cuts short. Full speed returns
//    at the first change; a timer's change shows once the sleep it falls in is over.
// The host keeps the clock, the events and the sleeping itself; times are in ms.
#pragma once

#include <cstdint>

constexpr double PresentIntervalMs = 16; // about 60 pictures a second at most
constexpr double QuietAfterMs = 100;     // a busy run whose picture stayed this long is paced
// The pace of a quiet run: a run polls twice an item (key test and mouse), so this scans
// 1,250,000 items a second, above the floor of a million.
constexpr double QuietPollsPerMs = 2500;
constexpr double QuietLagMs = 50;   // a paced run this far behind its pace starts counting afresh
constexpr int ButtonHoldPolls = 64; // polls a button change stays before the next events

// What differs between the hosts.
struct PacingRules {
    int busy_polls;        // polls between clock reads while a run is busy
    double idle_wait_ms;   // shortest sleep of a poll that found nothing new
    double idle_most_ms;   // its longest: half the time since anything was new, within these
    double quiet_sleep_ms; // a paced run sleeps only once it is this far ahead of its pace
};

// The window: a batch of 1024 polls between clock reads while busy, a few microseconds
// at a run's full speed: a clock read costs as much as some ten items. A poll that found
// nothing new sleeps from 20 ms up to 500 ms, half the time since anything was new: an
// event or a picture due wakes it at once, and what the program itself waits for while
// idle (the recovery copy, a second after the last change) comes late by half its wait
// at most. A paced run sleeps as soon as it is a whole millisecond ahead.
constexpr PacingRules WindowPacing = {1024, 20, 500, 1};
// The page: a batch of 1024 polls between clock reads while busy. A poll that found
// nothing new sleeps from 20 ms up to 500 ms: each wake costs the browser more than the
// poll itself. A paced run sleeps only once it is 30 ms ahead of its pace: a few long
// sleeps cost the browser less than many short ones, which its timers stretch to 4 ms
// anyway.
constexpr PacingRules PagePacing = {1024, 20, 500, 30};

// The kit's state, which the host changes only through the calls below.
struct Pacing {
    uint64_t polls = 0;      // polls of the batches before the current one
    int batch = 1;           // polls in the current batch
    int left = 1;            // polls of it still to come
    double checked_ms = 0;   // when the picture was last compared with the host's
    double changed_ms = 0;   // when the picture's pixels last changed, an event came or a run began
    double fresh_ms = 0;     // when a poll last found something new
    uint64_t spells = 0;     // busy spells begun: a new one is a new run, even unseen by a poll
    uint64_t spell = 0;      // spells at the latest poll that looked
    double pace_ms = 0;      // 0, or when the pace of a quiet run began to be counted
    uint64_t pace_polls = 0; // polls before the pace began
    int rest = 0;            // polls of a cut batch that go on after its cut
};

// A poll: true while the current batch has polls to come, so that the host need not
// look past the count. Inline: a run makes millions of them a second.
inline bool BatchGoesOn(Pacing &pacing)
{
    return --pacing.left > 0;
}
// The polls of the current batch before its last, for a host that hands them out ahead
// (feed.h's PollsAhead) rather than see each one: from here they count as made, and the
// next poll that reaches the host is the batch's last.
inline int HandOutBatch(Pacing &pacing)
{
    int ahead = pacing.left - 1;
    pacing.left = 1;
    return ahead;
}
// Ends the current batch and begins the next one.
void NextBatch(Pacing &pacing, const PacingRules &rules, bool busy);
// A button changed: the next events wait until the program has surely seen it.
void HoldBatch(Pacing &pacing);
// The host has something to do at the next poll alone: the current batch is cut there,
// and its other polls are kept for after it.
void CutBatch(Pacing &pacing);
// At a cut: the rest of the batch begins, of the polls it had left; false when the
// batch was not cut, or had none left.
bool ResumeBatch(Pacing &pacing);
// Polls made so far, the current batch's included.
uint64_t PollsMade(const Pacing &pacing);
// A busy spell begins.
void RunBegins(Pacing &pacing);
// The host compared the picture with what it shows, at now; the pixels it shows changed.
void PictureChecked(Pacing &pacing, double now);
void PictureChanged(Pacing &pacing, double now);
// A poll found something new: an event, or a picture changed since the one before.
void SomethingNew(Pacing &pacing, double now);
// The milliseconds until a changed picture may be presented: 0 when it may be now.
double PresentDueIn(const Pacing &pacing, double now);
// When a picture is pending (changed since the host last presented one, or wanted
// afresh), present(now) brings it to the screen, unless the last look at one was too
// recent. Returns the milliseconds until the pending picture is due: 0 when none is
// pending now.
double PresentIfDue(const Pacing &pacing, double now, bool pending, void (*present)(double now));
// The sleep of a poll that found nothing new.
double IdleWait(const Pacing &pacing, const PacingRules &rules, double now);
// The milliseconds a quiet run sleeps now, at most most_ms; 0 for none.
double QuietPause(Pacing &pacing, const PacingRules &rules, double now, bool busy, bool events,
                  double most_ms);
