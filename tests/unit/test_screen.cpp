// test_screen.cpp: graphics on for tests that draw, in the state the program has
// after start-up, whatever earlier tests left.
#include "test_screen.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/graph.h"
#include "shell/artwork.h"

void TestScreenOn()
{
    if (!GraphActive()) {
        registerbgidriver(&EgaVgaDriver);
        int driver = VGA, mode = VGAMED;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    setactivepage(1);
    setvisualpage(1);
    if (ElementImage[0] == nullptr)
        BuildArtwork();  // once: the images are never released
    setviewport(0, 0, 639, 349, 1);
    setwritemode(COPY_PUT);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    while (ConKeyPressed())  // keys an earlier test left must not reach this one
        ConReadKey();
}
