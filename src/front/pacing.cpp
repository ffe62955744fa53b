// pacing.cpp: the batches of polls, the picture's pace and the quiet run's.
#include "front/pacing.h"
#include <algorithm>

void NextBatch(Pacing &pacing, const PacingRules &rules, bool busy)
{
    pacing.polls += uint64_t(pacing.batch);
    pacing.batch = busy ? rules.busy_polls : 1;
    pacing.left = pacing.batch;
}

void HoldBatch(Pacing &pacing)
{
    pacing.batch = pacing.left = std::max(pacing.batch, ButtonHoldPolls + 1);
}

void CutBatch(Pacing &pacing)
{
    pacing.rest = pacing.left - 1;
    pacing.batch -= pacing.rest;
    pacing.left = 1;
}

bool ResumeBatch(Pacing &pacing)
{
    if (pacing.rest == 0)
        return false;
    pacing.polls += uint64_t(pacing.batch);
    pacing.batch = pacing.left = pacing.rest;
    pacing.rest = 0;
    return true;
}

uint64_t PollsMade(const Pacing &pacing)
{
    return pacing.polls + uint64_t(pacing.batch - pacing.left);
}

void RunBegins(Pacing &pacing)
{
    pacing.spells++;
}

void PictureChecked(Pacing &pacing, double now)
{
    pacing.checked_ms = now;
}

void PictureChanged(Pacing &pacing, double now)
{
    pacing.changed_ms = now;
}

void SomethingNew(Pacing &pacing, double now)
{
    pacing.fresh_ms = now;
}

double PresentDueIn(const Pacing &pacing, double now)
{
    double due = pacing.checked_ms + PresentIntervalMs;
    return now < due ? due - now : 0;
}

double PresentIfDue(const Pacing &pacing, double now, bool pending, void (*present)(double now))
{
    if (!pending)
        return 0;
    if (double due_in = PresentDueIn(pacing, now))
        return due_in;
    present(now);
    return 0;
}

// Every event wakes the sleep at once, so a long one costs nothing when the program waits
// for the user; but the program polls now and then while it draws, too, and there a sleep
// is lost time.
double IdleWait(const Pacing &pacing, const PacingRules &rules, double now)
{
    return std::clamp((now - pacing.fresh_ms) / 2, rules.idle_wait_ms, rules.idle_most_ms);
}

double QuietPause(Pacing &pacing, const PacingRules &rules, double now, bool busy, bool events,
                  double most_ms)
{
    if (busy && (pacing.spell != pacing.spells || events))
        pacing.changed_ms = now;
    pacing.spell = pacing.spells;
    if (!busy || now - pacing.changed_ms < QuietAfterMs) {
        pacing.pace_ms = 0;
        return 0;
    }
    double due = pacing.pace_ms + double(pacing.polls - pacing.pace_polls) / QuietPollsPerMs;
    if (!pacing.pace_ms || due + QuietLagMs < now) {
        pacing.pace_ms = now;
        pacing.pace_polls = pacing.polls;
        return 0;
    }
    return due - now >= rules.quiet_sleep_ms ? std::min(due - now, most_ms) : 0;
}
