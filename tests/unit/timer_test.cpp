// Timer arithmetic of a run: targets carry seconds and minutes, count midnights,
// and are compared in whole seconds.
#include <gtest/gtest.h>

#include "sim/run.h"

// Checks when a timer target counts as reached and how a target is worked out from a start time
// and a delay in seconds. Each test walks a table whose last entry is the reason printed on
// failure. Times are written hour, minute, second, hundredths, with the day count as an optional
// fifth value.
TEST(TimeReached, ComparesWholeSecondsInOrder)
{
    // The day has to outrank the hour: 0:00:03 on day 1 is not reached at 23:59:59 on day 0,
    // though its hour is smaller.
    struct Case {
        ClockTime target, clock;
        bool reached;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {{10, 0, 5, 0},      {10, 0, 5, 0},      true,  "equal is reached"},
        {{10, 0, 5, 90},     {10, 0, 5, 10},     true,  "hundredths are ignored"},
        {{10, 0, 5, 0},      {10, 0, 4, 99},     false, "a second short"},
        {{11, 0, 5, 0},      {10, 59, 59, 0},    false, "hours decide first"},
        {{10, 1, 0, 0},      {10, 0, 59, 0},     false, "minutes before seconds"},
        {{0, 0, 3, 0, 1},    {23, 59, 59, 0, 0}, false, "a target past midnight waits for the day"},
        {{0, 0, 3, 0, 1},    {0, 0, 3, 0, 1},    true,  "and is reached on the next day"},
        {{23, 59, 59, 0, 0}, {0, 0, 0, 0, 1},    true,  "an earlier day is always reached"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(TimeReached(c.target, c.clock), c.reached) << c.why;
}

// The 3725 case splits into 3600 + 120 + 5, taking 9:30:00 to 10:32:05. A delay of -5 leaves the
// target at the start time, which TimeReached already accepts.
TEST(TimerTarget, CarriesIntoMinutesHoursAndDays)
{
    struct Case {
        ClockTime start;
        int delay;
        ClockTime target;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {{10, 0, 0, 70},   5,    {10, 0, 5, 70},  "hundredths kept, not added"},
        {{10, 59, 55, 0},  10,   {11, 0, 5, 0},   "seconds carry into minutes and hours"},
        {{23, 59, 58, 0},  5,    {0, 0, 3, 0, 1}, "midnight counts a day"},
        {{9, 30, 0, 0},    3725, {10, 32, 5, 0},  "an hour, two minutes and five seconds"},
        {{23, 0, 0, 0, 2}, 7200, {1, 0, 0, 0, 3}, "days already counted carry on"},
        {{10, 0, 0, 0},    -5,   {10, 0, 0, 0},   "a negative time runs out at once"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Fields are compared one by one because TimeReached ignores hundredths and would also
        // accept a target that is too early.
        ClockTime t = TimerTarget(c.start, c.delay);
        EXPECT_EQ(t.day, c.target.day) << c.why;
        EXPECT_EQ(t.hour, c.target.hour) << c.why;
        EXPECT_EQ(t.minute, c.target.minute) << c.why;
        EXPECT_EQ(t.second, c.target.second) << c.why;
        EXPECT_EQ(t.hundredths, c.target.hundredths) << c.why;
    }
}
