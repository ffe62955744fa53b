// host_web_input.cpp: the page's keys and pointer for the program; see host_web_input.h.
#include "front/host_web_input.h"
#include "platform/cp737.h"
#include <cmath>
#include <cstring>

struct NamedKey {
    const char *name;
    WebKeyKind kind;
    uint8_t code; // a byte for WebKeyBytes, else a scan code
};
// The keys the window passes too; with Num Lock off the keypad's keys come by these
// names, with it on as digits.
static const NamedKey NamedKeys[] = {
    {"Enter", WebKeyBytes, 13},        {"Backspace", WebKeyBytes, 8},
    {"Escape", WebKeyBytes, 27},       {"Tab", WebKeyBytes, 9},
    {"ArrowUp", WebKeyExtended, 72},   {"ArrowDown", WebKeyExtended, 80},
    {"ArrowLeft", WebKeyExtended, 75}, {"ArrowRight", WebKeyExtended, 77},
    {"Home", WebKeyExtended, 71},      {"End", WebKeyExtended, 79},
    {"PageUp", WebKeyExtended, 73},    {"PageDown", WebKeyExtended, 81},
    {"Insert", WebKeyExtended, 82},    {"Delete", WebKeyExtended, 83},
    {"F11", WebKeyExtended, 133},
};

// The length of the first UTF-8 character of s: 0 when s is empty.
static int FirstCharacterLength(const char *s)
{
    uint8_t c = uint8_t(s[0]);
    if (c == 0)
        return 0;
    int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    for (int i = 1; i < n; i++)
        if (s[i] == 0)
            return i;
    return n;
}

static WebKey Key(WebKeyKind kind, uint8_t code = 0)
{
    WebKey k = {kind, 0, {}};
    if (kind == WebKeyBytes)
        k.bytes[0] = char(code);
    else
        k.code = code;
    return k;
}

WebKey WebKeyFor(const char *key, WebModifiers mods)
{
    bool command = mods.ctrl || mods.meta; // Meta is Ctrl's place on a Mac
    bool alt_gr = mods.ctrl && mods.alt && !mods.meta;
    if (command && !mods.alt) {
        if (!strcmp(key, "z") || !strcmp(key, "Z"))
            return Key(mods.shift ? WebKeyRedo : WebKeyUndo);
        if (!strcmp(key, "y") || !strcmp(key, "Y"))
            return Key(WebKeyRedo);
        if (!mods.shift && (!strcmp(key, "p") || !strcmp(key, "P")))
            return Key(WebKeyPrint);
        if (!mods.shift && (!strcmp(key, "t") || !strcmp(key, "T")))
            return Key(WebKeyChart);
        // The browser's own Save and Open would save the page and open a file in its
        // place; the program's are what a user of it means.
        if (!mods.shift && (!strcmp(key, "s") || !strcmp(key, "S")))
            return Key(WebKeySave);
        if (!mods.shift && (!strcmp(key, "o") || !strcmp(key, "O")))
            return Key(WebKeyOpen);
    }
    if (!strcmp(key, "F1"))
        return Key(command || mods.alt ? WebKeyIgnored : WebKeyGuide);
    if (!strcmp(key, "F12"))
        return Key(command || mods.alt ? WebKeyIgnored : WebKeyScreenshot);
    if (!strcmp(key, "Enter") && mods.alt && !command)
        return Key(WebKeyFullScreen);
    int length = FirstCharacterLength(key);
    if (length > 0 && key[length] == 0) {
        if ((command || mods.alt) && !alt_gr)
            return Key(WebKeyIgnored);
        WebKey k = Key(WebKeyBytes);
        Utf8ToCp737(key, k.bytes, sizeof k.bytes);
        return k;
    }
    if (command || mods.alt)
        return Key(WebKeyIgnored);
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[2] == 0 ? key[1] - '0' : key[1] == '1' && key[2] == '0' && !key[3] ? 10 : 0;
        if (n >= 1 && n <= 10)
            return Key(WebKeyExtended, uint8_t(59 + n - 1));
    }
    for (const NamedKey &k : NamedKeys)
        if (!strcmp(key, k.name))
            return Key(k.kind, k.code);
    return Key(WebKeyIgnored);
}

static int Scaled(double css, double size, int pixels)
{
    int p = size > 0 ? int(std::floor(css * pixels / size)) : 0;
    return p < 0 ? 0 : p >= pixels ? pixels - 1 : p;
}

void WebPointer(double css_x, double css_y, double css_w, double css_h, int *x, int *y)
{
    *x = Scaled(css_x, css_w, 640);
    *y = Scaled(css_y, css_h, 350);
}

uint16_t WebButtonBit(unsigned short button)
{
    return button == 0 ? 1 : button == 2 ? 2 : 0;
}
