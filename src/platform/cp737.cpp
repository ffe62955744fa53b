// cp737.cpp: code page 737 (Greek), the byte encoding of every text inside the
// program, and its conversion to and from Unicode.
#include "platform/cp737.h"

// ---- state ----------------------------------------------------------------------
// Bytes 0-127 are ASCII; this is the upper half.
static const uint16_t UpperHalf[128] = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, // 80
    0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, 0x03A0, // 88
    0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, // 90
    0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, // 98
    0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, // A0
    0x03C1, 0x03C3, 0x03C2, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03C9, 0x03AC, 0x03AD, 0x03AE, 0x03CA, 0x03AF, 0x03CC, 0x03CD, // E0
    0x03CB, 0x03CE, 0x0386, 0x0388, 0x0389, 0x038A, 0x038C, 0x038E, // E8
    0x038F, 0x00B1, 0x2265, 0x2264, 0x03AA, 0x03AB, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// ---- operations -----------------------------------------------------------------
uint32_t Cp737ToUnicode(uint8_t byte)
{
    return byte < 128 ? byte : UpperHalf[byte - 128];
}

uint8_t UnicodeToCp737(uint32_t codepoint)
{
    if (codepoint < 128)
        return (uint8_t)codepoint;
    for (int i = 0; i < 128; i++)
        if (UpperHalf[i] == codepoint)
            return (uint8_t)(128 + i);
    return 0;
}

// One code point from s; *s moves past it. A malformed sequence gives 0xFFFD and
// moves past its first byte only, so the rest still decodes.
static uint32_t NextCodePoint(const unsigned char **s)
{
    const unsigned char *p = *s;
    int extra = p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : p[0] >= 0xC0 ? 1 : p[0] >= 0x80 ? -1 : 0;
    if (extra < 0) {
        *s = p + 1;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? p[0] : p[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        if ((p[i] & 0xC0) != 0x80) {
            *s = p + 1;
            return 0xFFFD;
        }
        cp = cp << 6 | (p[i] & 0x3F);
    }
    *s = p + 1 + extra;
    return cp;
}

void Utf8ToCp737(const char *utf8, char *out, int max)
{
    if (max <= 0)
        return;
    const unsigned char *s = (const unsigned char *)utf8;
    int n = 0;
    while (*s && n < max - 1) {
        uint8_t byte = UnicodeToCp737(NextCodePoint(&s));
        out[n++] = byte ? (char)byte : '?';
    }
    out[n] = 0;
}

std::string Utf8ToCp737(const std::string &utf8)
{
    std::string out(utf8.size() + 1, 0);
    Utf8ToCp737(utf8.c_str(), out.data(), int(out.size()));
    out.resize(out.find('\0'));
    return out;
}

void AppendUtf8(std::string *out, uint32_t code)
{
    if (code < 0x80) {
        *out += char(code);
    } else if (code < 0x800) {
        *out += char(0xC0 | code >> 6);
        *out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += char(0xE0 | code >> 12);
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    } else {
        *out += char(0xF0 | code >> 18);
        *out += char(0x80 | (code >> 12 & 0x3F));
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    }
}

std::string Cp737ToUtf8(const std::string &text)
{
    std::string out;
    for (char c : text)
        AppendUtf8(&out, Cp737ToUnicode(uint8_t(c)));
    return out;
}
