// pointer_test.cpp: the arrow the program draws over the screen puts back exactly
// what it covered, however it was drawn; and the driver is looked for before it is
// called.
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/pointer.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

std::vector<unsigned> Grab(int x, int y)
{
    std::vector<unsigned> pixels;
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 10; i++)
            pixels.push_back(getpixel(x + i, y + j));
    return pixels;
}

struct Pointer : ::testing::Test {
    void SetUp() override
    {
        TestScreenOn();
        TestHostReset();
        if (PointerBackground == nullptr)
            PointerBackground = TakeImageBlock(10, 7);
        // As start-up leaves them, whatever an earlier test drew with.
        setviewport(0, 0, 639, 349, 1);
        setwritemode(COPY_PUT);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        cleardevice();
        MouseSetXRange(0, 627);
        MouseSetYRange(0, 343);
    }
};

TEST_F(Pointer, MovingPutsBackWhatTheArrowCoveredWhetherDrawnWithOrOrXor)
{
    struct Case {
        int ground; // colour under the arrow; -1 for stripes of every colour
        bool xor_drawn;
        unsigned tip; // what the arrow's tip shows while drawn
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {-1,    false, WHITE,              "OR over stripes"},
        {-1,    true,  (110 % 16) ^ WHITE, "XOR over stripes: the tip's colour bits flip"},
        {WHITE, true,  BLACK,              "XOR over white shows black"},
        {WHITE, false, WHITE,              "OR over white"},
        {BLUE,  false, WHITE,              "OR turns every bit on"},
    };
    // clang-format on
    for (const Case &c : cases) {
        cleardevice();
        for (int x = 100; x <= 130; x++) {
            setcolor(c.ground < 0 ? x % 16 : c.ground);
            line(x, 100, x, 120);
        }
        setcolor(WHITE);
        const std::vector<unsigned> before = Grab(110, 110);

        FeedMouse(110, 110, 0);
        MouseButtons = MouseRead(&MouseX, &MouseY);
        if (c.xor_drawn)
            RedrawPointerXor();
        else
            ShowPointer();
        EXPECT_EQ(getpixel(110, 110), c.tip) << c.why;

        FeedMouse(300, 200, 0);
        TrackPointer();
        EXPECT_EQ(Grab(110, 110), before) << c.why;
        EXPECT_EQ(getpixel(300, 200), unsigned(WHITE)) << c.why << ": drawn at the new place";
        HidePointer();
        EXPECT_EQ(getpixel(300, 200), unsigned(BLACK)) << c.why << ": and taken off again";
    }
}

TEST_F(Pointer, DetectLooksAtTheVectorBeforeCallingTheDriver)
{
    static const uint8_t bare_return = 0xCF;
    const uint8_t *driver = DosGetIntVec(0x33);
    ASSERT_NE(driver, nullptr);
    struct Case {
        const uint8_t *vector;
        bool present;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr,      false, "no vector"},
        {&bare_return, false, "a vector naming a bare return from interrupt"},
        {driver,       true,  "the driver's entry"},
    };
    // clang-format on
    for (const Case &c : cases) {
        DosSetIntVec(0x33, c.vector);
        MouseSetXRange(0, 100);
        uint16_t buttons = 0;
        EXPECT_EQ(MouseDetect(&buttons), c.present) << c.why;
        DosSetIntVec(0x33, driver);
        // The reset of a driver that was called widens the range again.
        FeedMouse(300, 10, 0);
        uint16_t x, y;
        MouseRead(&x, &y);
        EXPECT_EQ(x, c.present ? 300 : 100) << c.why << ": the driver was called";
        if (c.present) {
            EXPECT_EQ(buttons, 2) << c.why;
        }
    }
}

} // namespace
