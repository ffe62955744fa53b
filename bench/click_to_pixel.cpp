// click_to_pixel.cpp: talven-click-to-pixel, for bench/window_idle.sh. Presses the left
// mouse button where the pointer stands, then reads one pixel of a window over and over
// until it shows a colour, and prints the milliseconds from the press and the number of
// readings. Each reading asks the X server for that pixel alone, a fraction of a
// millisecond; a dump of the whole window takes hundreds.
//   talven-click-to-pixel WINDOW X Y RRGGBB     (exit status 1: not within 2 s)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// The colour of a pixel of an image as 0xRRGGBB, whatever its visual's masks.
static unsigned long Rgb(XImage *image, unsigned long pixel)
{
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    unsigned long rgb = 0;
    for (unsigned long mask : masks) {
        unsigned long channel = (pixel & mask) / (mask & -mask);
        unsigned long top = mask / (mask & -mask);
        rgb = rgb << 8 | channel * 255 / top;
    }
    return rgb;
}

static int Release(Display *display, int status)
{
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XCloseDisplay(display);
    return status;
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: talven-click-to-pixel WINDOW X Y RRGGBB\n");
        return 2;
    }
    Window window = strtoul(argv[1], nullptr, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]);
    unsigned long want = strtoul(argv[4], nullptr, 16);
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "talven-click-to-pixel: no display\n");
        return 2;
    }
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    auto start = std::chrono::steady_clock::now();
    double ms = 0;
    for (long readings = 1; ms < 2000; readings++) {
        XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return Release(display, 1);
        unsigned long rgb = Rgb(image, XGetPixel(image, 0, 0));
        XDestroyImage(image);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        if (rgb == want) {
            printf("%.1f %ld\n", ms, readings);
            return Release(display, 0);
        }
    }
    return Release(display, 1);
}
