// The interrupt 33h driver: reset, polling, ranges and clamping.
#include "platform/feed.h"
#include "platform/mouse.h"
#include "test_host.h"
#include <gtest/gtest.h>

namespace
{

// One structure carries the request in and the answer out: ax holds the function number on entry,
// and Int33 writes its results over the same registers. Functions 7 and 8 take the lower limit in
// cx and the upper in dx.
MouseRegs Call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0)
{
    MouseRegs r{ax, 0, cx, dx};
    Int33(&r);
    return r;
}

struct Mouse : ::testing::Test {
    void SetUp() override
    {
        TestHostReset();
        Call(0);
    }
};

TEST_F(Mouse, ResetCentresThePointerAndWidensTheRanges)
{
    // Narrow ranges and two held buttons are set up first, so the checks below pass only if the
    // reset undoes them.
    Call(7, 100, 200);
    Call(8, 50, 60);
    FeedMouse(150, 55, 3);
    MouseRegs r = Call(0);
    EXPECT_EQ(r.ax, 0xFFFF) << "a driver is present";
    EXPECT_EQ(r.bx, 2) << "two buttons";
    r = Call(3);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 175);
    EXPECT_EQ(r.bx, 0) << "no button down after a reset";
    // With the old ranges still in force this corner would read back as 200, 60.
    FeedMouse(639, 349, 0);
    r = Call(3);
    EXPECT_EQ(r.cx, 639) << "the x range is the full screen again";
    EXPECT_EQ(r.dx, 349) << "the y range is the full screen again";
}

TEST_F(Mouse, PositionsAreClampedToTheRanges)
{
    // The fed position is signed because a case lies left of and above the screen, while the
    // registers that come back are unsigned.
    struct Case {
        uint16_t xmin, xmax, ymin, ymax;
        int x, y;
        uint16_t cx, dx;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {0,   627, 0,  343, 630, 345, 627, 343, "the main loop's limits"},
        {0,   627, 0,  343, 627, 343, 627, 343, "the corner itself"},
        {0,   627, 0,  343, -20, -1,  0,   0,   "left of and above the screen"},
        {100, 200, 50, 60,  10,  300, 100, 60,  "a box"},
        {200, 100, 60, 50,  10,  300, 100, 60,  "a range given the wrong way round"},
        {0,   639, 0,  349, 700, 400, 639, 349, "beyond the full screen"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Call(7, c.xmin, c.xmax);
        Call(8, c.ymin, c.ymax);
        // Each case sets both ranges before it feeds, so nothing is left of the case before. In
        // the box case x = 10 is raised to 100 and y = 300 lowered to 60, and the button comes
        // through unchanged.
        FeedMouse(c.x, c.y, 1);
        MouseRegs r = Call(3);
        EXPECT_EQ(r.cx, c.cx) << c.why;
        EXPECT_EQ(r.dx, c.dx) << c.why;
        EXPECT_EQ(r.bx, 1) << c.why;
    }
}

TEST_F(Mouse, ReadingIsAPollThatSeesWhatThePollFed)
{
    Call(0x0F, 8, 8); // the speed leaves absolute positions as they are
    // The position arrives only during the poll, so function 3 has to poll first and read
    // afterwards. Reading first would return the centre left by the reset in SetUp.
    TestOnPoll = [] { FeedMouse(10, 20, 2); };
    MouseRegs r = Call(3);
    EXPECT_EQ(TestPolls, 1);
    EXPECT_EQ(r.cx, 10);
    EXPECT_EQ(r.dx, 20);
    EXPECT_EQ(r.bx, 2);
    Call(7, 0, 627);
    Call(8, 0, 343);
    EXPECT_EQ(TestPolls, 1) << "only function 3 polls";
    TestHostReset();
}

} // namespace
