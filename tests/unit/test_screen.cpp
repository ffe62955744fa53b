// test_screen.cpp: graphics on for tests that draw, whatever earlier tests left.
#include "test_screen.h"

#include <gtest/gtest.h>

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
}
