// The web page's keys and pointer as the program gets them.
#include "front/host_web_input.h"
#include <gtest/gtest.h>
#include <string>

// Runs tables of browser input through the functions that translate it for the program. WebKeyFor
// turns a key name and its modifiers into a kind with bytes or a scan code, WebPointer scales a
// position on the canvas to the 640 by 350 screen, and WebButtonBit turns a button number into a
// mask. No page or shared state is needed. The kind decides which result counts: bytes for typed
// characters, code for extended keys, and for the other kinds the kind alone.
TEST(WebKeyFor, KeysComeAsTheWindowPassesThem)
{
    // The four flags go by position: Ctrl, Alt, Shift, Meta.
    const WebModifiers none = {}, shift = {false, false, true, false};
    const WebModifiers ctrl = {true, false, false, false}, alt = {false, true, false, false};
    // AltGr arrives as Ctrl and Alt together, so this pair must not be taken for a shortcut: the @
    // still has to be typed.
    const WebModifiers alt_gr = {true, true, false, false}, meta = {false, false, false, true};
    const WebModifiers ctrl_shift = {true, false, true, false};
    struct Case {
        const char *key;
        WebModifiers mods;
        WebKeyKind kind;
        int code; // the scan code, or the first byte
        const char *why;
    };
    // F2 to F10 follow 58 + n, from 60 to 68, and F11 breaks the row with 133. With Shift held the
    // letter arrives as a capital, so the shortcuts are tested in both forms.
    const Case cases[] = {
        {"a", none, WebKeyBytes, 'a', "a letter is its byte"},
        {"S", shift, WebKeyBytes, 'S', "Shift is in the character already"},
        {" ", none, WebKeyBytes, ' ', "Space types a space"},
        {"Enter", none, WebKeyBytes, 13, "Enter"},
        {"Backspace", none, WebKeyBytes, 8, "Backspace"},
        {"Escape", none, WebKeyBytes, 27, "Escape"},
        {"Tab", none, WebKeyBytes, 9, "Tab"},
        {"ArrowUp", none, WebKeyExtended, 72, "a cursor key is its scan code"},
        {"PageDown", none, WebKeyExtended, 81, "Page Down"},
        {"Delete", none, WebKeyExtended, 83, "Delete"},
        {"F2", none, WebKeyExtended, 60, "F2 follows F1's code"},
        {"F1", none, WebKeyGuide, 0, "F1 opens the guide"},
        {"s", ctrl, WebKeySave, 0, "Ctrl+S is the program's Save"},
        {"o", meta, WebKeyOpen, 0, "Cmd+O is the program's Open"},
        {"S", ctrl_shift, WebKeyIgnored, 0, "Ctrl+Shift+S is the browser's"},
        {"n", ctrl, WebKeyIgnored, 0, "Ctrl+N stays the browser's new window"},
        {"F10", none, WebKeyExtended, 68, "F10 ends them"},
        {"F11", none, WebKeyExtended, 133, "F11 has a code of its own"},
        {"F12", none, WebKeyScreenshot, 0, "F12 takes a picture of the screen"},
        {"z", ctrl, WebKeyUndo, 0, "Ctrl+Z undoes"},
        {"y", ctrl, WebKeyRedo, 0, "Ctrl+Y redoes"},
        {"Z", ctrl_shift, WebKeyRedo, 0, "Ctrl+Shift+Z redoes"},
        {"z", meta, WebKeyUndo, 0, "Cmd+Z on a Mac"},
        {"p", ctrl, WebKeyPrint, 0, "Ctrl+P prints the circuit, not the page"},
        {"t", ctrl, WebKeyChart, 0, "Ctrl+T charts the run"},
        {"P", ctrl_shift, WebKeyIgnored, 0, "Ctrl+Shift+P stays the browser's"},
        {"Enter", alt, WebKeyFullScreen, 0, "Alt+Enter: full screen"},
        {"c", ctrl, WebKeyIgnored, 0, "Ctrl+C is the browser's"},
        {"r", meta, WebKeyIgnored, 0, "Cmd+R is the browser's"},
        {"ArrowLeft", alt, WebKeyIgnored, 0, "Alt+Left goes back a page"},
        {"Tab", ctrl, WebKeyIgnored, 0, "Ctrl+Tab changes tabs"},
        {"F5", ctrl, WebKeyIgnored, 0, "Ctrl+F5 reloads"},
        {"@", alt_gr, WebKeyBytes, '@', "AltGr types characters"},
        {"Shift", shift, WebKeyIgnored, 0, "a modifier alone"},
        {"Dead", none, WebKeyIgnored, 0, "a dead key waits for the next"},
        {"F13", none, WebKeyIgnored, 0, "a key the program never gets"},
    };
    for (const Case &c : cases) {
        WebKey k = WebKeyFor(c.key, c.mods);
        EXPECT_EQ(k.kind, c.kind) << c.why;
        if (c.kind == WebKeyBytes) {
            // The cast keeps a byte above 127 from comparing as negative where char is signed.
            EXPECT_EQ(uint8_t(k.bytes[0]), c.code) << c.why;
        } else if (c.kind == WebKeyExtended) {
            EXPECT_EQ(k.code, c.code) << c.why;
        }
    }
}

// A Greek letter is several bytes in the key name but must come out as one; a character with no
// place in the code page becomes a question mark.
TEST(WebKeyFor, GreekLettersComeInCodePage737)
{
    struct Case {
        const char *key;
        std::string bytes;
    };
    const Case cases[] = {
        {"α", "\x98"}, {"Ω", "\x97"}, {"€", "?"}, // not in the code page
    };
    for (const Case &c : cases) {
        WebKey k = WebKeyFor(c.key, {});
        EXPECT_EQ(k.kind, WebKeyBytes) << c.key;
        EXPECT_EQ(std::string(k.bytes), c.bytes) << c.key;
    }
}

TEST(WebPointer, CssPixelsScaleToTheScreen)
{
    struct Case {
        double x, y, w, h;
        int sx, sy;
        const char *why;
    };
    // Positions are scaled and cut, not rounded: 100.5 * 640 / 400 = 160.8 gives 160, and 75 * 350
    // / 300 = 87.5 gives 87. The far edge would give 640 and 350, one too many, so the result is
    // held to 639 and 349. A canvas of size 0 must give 0, 0 and not a division by zero.
    const Case cases[] = {
        {0, 0, 1280, 960, 0, 0, "top left"},
        {1279.9, 959.9, 1280, 960, 639, 349, "bottom right"},
        {641, 481, 1280, 960, 320, 175, "the middle at twice the width"},
        {100.5, 75, 400, 300, 160, 87, "smaller than the screen"},
        {-20, -5, 1280, 960, 0, 0, "left of and above the canvas: its edge"},
        {1300, 1000, 1280, 960, 639, 349, "right of and below it: its edge"},
        {1280, 960, 1280, 960, 639, 349, "on the far edges: the last pixel"},
        {-0.5, -0.5, 1280, 960, 0, 0, "just left of and above the canvas: the first pixel"},
        {10, 10, 0, 0, 0, 0, "a canvas not shown"},
    };
    for (const Case &c : cases) {
        // Left without a value, so WebPointer has to write both in every case, also for the canvas
        // not shown.
        int x, y;
        WebPointer(c.x, c.y, c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.sx) << c.why;
        EXPECT_EQ(y, c.sy) << c.why;
    }
}

// The browser numbers its buttons, while the program wants a mask with 1 for left and 2 for right.
// The number cannot be passed on as it is: 0 is a real button and 1 is the middle one.
TEST(WebButtonBit, MainAndSecondaryAreLeftAndRightTheMiddleIsNone)
{
    EXPECT_EQ(WebButtonBit(0), 1) << "the main button is the left";
    EXPECT_EQ(WebButtonBit(2), 2) << "the secondary button is the right";
    EXPECT_EQ(WebButtonBit(1), 0) << "the middle button is ignored";
    EXPECT_EQ(WebButtonBit(3), 0) << "back and forward are ignored";
    EXPECT_EQ(WebButtonBit(4), 0);
}
