// host_web_input.h: what the page's keys and pointer mean to the program; the parts of
// the web front end that need no browser.
#pragma once
#include <cstdint>

enum WebKeyKind {
    WebKeyIgnored,    // left to the browser: its own shortcuts, modifiers, dead keys
    WebKeyBytes,      // a character key: bytes into the keyboard buffer
    WebKeyExtended,   // a key with no character: its PC scan code
    WebKeyUndo,       // Ctrl+Z
    WebKeyRedo,       // Ctrl+Y, Ctrl+Shift+Z
    WebKeyScreenshot, // F12
    WebKeyFullScreen, // Alt+Enter
    WebKeyPrint,      // Ctrl+P: the circuit's sheets for the browser's print
    WebKeyChart,      // Ctrl+T: the last run's chart, downloaded
    WebKeySave,       // Ctrl+S: File, Save
    WebKeyOpen,       // Ctrl+O: File, Open
    WebKeyGuide,      // F1
};

struct WebKey {
    WebKeyKind kind;
    uint8_t code;  // WebKeyExtended: the scan code
    char bytes[8]; // WebKeyBytes: code page 737, 0-terminated
};

struct WebModifiers {
    bool ctrl, alt, shift, meta;
};

// A keydown's KeyboardEvent.key ("a", "Enter", "ArrowUp", "F5") with its modifiers. Keys
// held with Ctrl, Alt or Meta are the browser's, except undo and redo, print and chart
// (Ctrl+P, Ctrl+T), Save and Open, Alt+Enter, and the characters that AltGr (Ctrl+Alt)
// types.
WebKey WebKeyFor(const char *key, WebModifiers mods);

// A pointer position in CSS pixels over a canvas shown css_w x css_h, as a screen pixel;
// off the canvas it sticks to the edge.
void WebPointer(double css_x, double css_y, double css_w, double css_h, int *x, int *y);

// A MouseEvent.button (0 the main button, 1 the middle, 2 the secondary) as the driver's
// button bit: 1 left, 2 right; 0 for a button the program has no use for.
uint16_t WebButtonBit(unsigned short button);
