// fontgen.cpp: the build-time converter that turns Debian's console and Hershey
// font files into the C++ source of the fonts the program holds in itself.
//
//   fontgen OUT.cpp VGA8.psf VGA14.psf GOTHIC.jhf SMALL.jhf SANSSERIF.jhf TRIPLEX.jhf
//
// The PSF files are the gunzipped FullGreek-VGA8 and FullGreek-VGA14; their Unicode
// tables place every byte: 0-127 as ASCII with the IBM PC symbols below 32, 128-255
// as code page 737 (the 8x8 Greek letters are folded from the 8x14 ones). Each
// Hershey face is scaled so that its capitals and its advance (the average one, or
// that of its widest capitals) come out at the sizes the screens are laid out for.
#include "platform/console.h"
#include "platform/cp737.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// ---- bit-mapped fonts -------------------------------------------------------------
// The IBM PC symbols shown for bytes 1-31 and 127 (byte 0 is blank).
static const uint32_t PcSymbols[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
static const uint32_t PcHouse = 0x2302;

struct Psf {
    int height;
    std::vector<uint8_t> glyphs;        // height bytes per glyph
    std::map<uint32_t, int> by_unicode; // code point -> glyph
};

static bool ReadFile(const char *path, std::string *data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *data = s.str();
    return true;
}

// Version 1 of the PC Screen Font format: 4 header bytes, the glyphs, then for each
// glyph its code points as 16-bit words up to 0xFFFF (0xFFFE opens sequences we skip).
static bool ReadPsf(const char *path, Psf *psf)
{
    std::string d;
    if (!ReadFile(path, &d)) {
        fprintf(stderr, "fontgen: cannot read %s\n", path);
        return false;
    }
    const uint8_t *b = (const uint8_t *)d.data();
    if (d.size() < 4 || b[0] != 0x36 || b[1] != 0x04 || !(b[2] & 2)) {
        fprintf(stderr, "fontgen: %s is not a PSF1 font with a Unicode table\n", path);
        return false;
    }
    int count = b[2] & 1 ? 512 : 256;
    psf->height = b[3];
    size_t at = 4 + (size_t)count * psf->height;
    if (d.size() < at) {
        fprintf(stderr, "fontgen: %s is cut short\n", path);
        return false;
    }
    psf->glyphs.assign(b + 4, b + at);
    for (int g = 0; g < count && at + 1 < d.size(); g++) {
        bool sequences = false;
        for (; at + 1 < d.size(); at += 2) {
            uint32_t w = b[at] | b[at + 1] << 8;
            if (w == 0xFFFF)
                break;
            if (w == 0xFFFE)
                sequences = true;
            else if (!sequences && !psf->by_unicode.count(w))
                psf->by_unicode[w] = g;
        }
        at += 2;
    }
    return true;
}

static bool IsGreek(uint32_t cp)
{
    return cp >= 0x370 && cp <= 0x3FF;
}

// The 256 glyphs in the program's byte order; false when a character the program
// writes (printable ASCII or code page 737) has no glyph.
static bool PlaceGlyphs(const Psf &psf, const char *path, std::vector<uint8_t> *out)
{
    out->assign(256 * psf.height, 0);
    for (int byte = 1; byte < 256; byte++) {
        uint32_t cp = byte < 32 ? PcSymbols[byte] : byte == 127 ? PcHouse : Cp737ToUnicode(byte);
        auto it = psf.by_unicode.find(cp);
        if (it == psf.by_unicode.end()) {
            if (byte >= 32 && byte != 127) {
                fprintf(stderr, "fontgen: %s has no glyph for U+%04X (byte %d)\n", path,
                        (unsigned)cp, byte);
                return false;
            }
            continue; // a missing PC symbol stays blank
        }
        memcpy(&(*out)[byte * psf.height], &psf.glyphs[it->second * psf.height], psf.height);
    }
    return true;
}

// FullGreek-VGA8 has no Greek shapes of its own: its table points most Greek letters
// at IBM PC box and block glyphs. The 8x8 Greek letters are folded from the 8x14
// ones instead, each row the OR of a band of rows there: capitals stand on rows
// 3-11 there and 0-6 here (accents above them fold into the top row), small letters
// on rows 6-11 there and 2-6 here, descenders on rows 12-13 there and 7 here.
static void FoldGreek(const std::vector<uint8_t> &g14, std::vector<uint8_t> *g8)
{
    static const int bands[8][2] = {{1, 4}, {5, 5},   {6, 6},   {7, 8},
                                    {9, 9}, {10, 10}, {11, 11}, {12, 13}};
    for (int byte = 128; byte < 256; byte++) {
        if (!IsGreek(Cp737ToUnicode(byte)))
            continue;
        for (int r = 0; r < 8; r++) {
            uint8_t row = 0;
            for (int from = bands[r][0]; from <= bands[r][1]; from++)
                row |= g14[byte * 14 + from];
            (*g8)[byte * 8 + r] = row;
        }
    }
}

static void WriteBitmapFont(FILE *f, const char *name, int height, const std::vector<uint8_t> &g)
{
    fprintf(f, "const uint8_t %s[256][%d] = {\n", name, height);
    for (int c = 0; c < 256; c++) {
        fprintf(f, "    {");
        for (int r = 0; r < height; r++)
            fprintf(f, "%s0x%02X", r ? ", " : "", g[c * height + r]);
        fprintf(f, "},\n");
    }
    fprintf(f, "};\n\n");
}

// ---- stroked fonts ----------------------------------------------------------------
struct Face {
    const char *symbol; // the C++ name
    int number;         // BGI font number
    const char *name;
    double cap_px;     // capital height at normal size
    double advance_px; // average advance of characters 32-126 at normal size
    double caps_px;    // when set, instead: the width of three of the widest capitals
};
// Gothic, Small, Sans-serif, Triplex: the order of the command line.
static const Face Faces[4] = {
    {"GothicFont", 4, "Gothic", 30, 18, 0},
    // Element names: any three capitals must end inside the 20 px the cell clears for them.
    {"SmallFont", 2, "Small", 7, 0, 20},
    {"SansSerifFont", 3, "Sans-serif", 30, 18, 0},
    {"TriplexFont", 1, "Triplex", 30, 18, 0},
};

struct Glyph {
    int left, right;
    std::vector<int> xs, ys, pens;
};

// A Hershey .jhf file: per glyph a 5-digit number, a 3-digit count of coordinate
// pairs, then the pairs as letters offset from 'R' (the first pair is the left and
// right edge, " R" lifts the pen). Long glyphs run on over following lines.
static bool ReadHershey(const char *path, std::vector<Glyph> *glyphs)
{
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "fontgen: cannot read %s\n", path);
        return false;
    }
    std::string line;
    while (glyphs->size() < 95 && std::getline(in, line)) {
        if (line.size() < 10)
            continue;
        int count = atoi(line.substr(5, 3).c_str());
        std::string d = line.substr(8);
        std::string more;
        while ((int)d.size() < 2 * count && std::getline(in, more))
            d += more;
        if ((int)d.size() < 2 * count || count < 1) {
            fprintf(stderr, "fontgen: %s: glyph %zu is malformed\n", path, glyphs->size() + 32);
            return false;
        }
        Glyph g;
        g.left = d[0] - 'R';
        g.right = d[1] - 'R';
        int pen = 0;
        for (int i = 1; i < count; i++) {
            if (d[2 * i] == ' ' && d[2 * i + 1] == 'R') {
                pen = 0;
                continue;
            }
            g.xs.push_back(d[2 * i] - 'R');
            g.ys.push_back(d[2 * i + 1] - 'R');
            g.pens.push_back(pen);
            pen = 1;
        }
        glyphs->push_back(g);
    }
    if (glyphs->size() < 95) {
        fprintf(stderr, "fontgen: %s holds fewer than 95 glyphs\n", path);
        return false;
    }
    return true;
}

static bool WriteStrokeFont(FILE *f, const Face &face, const char *path)
{
    std::vector<Glyph> g;
    if (!ReadHershey(path, &g))
        return false;
    // The capital H gives the baseline (its lowest point) and the capital height.
    const Glyph &h = g['H' - 32];
    int top = 0, base = 0;
    for (size_t i = 0; i < h.ys.size(); i++) {
        top = i ? std::min(top, h.ys[i]) : h.ys[i];
        base = i ? std::max(base, h.ys[i]) : h.ys[i];
    }
    int advance = 0, widest_capital = 0;
    for (const Glyph &c : g)
        advance += c.right - c.left;
    for (int c = 'A'; c <= 'Z'; c++)
        widest_capital = std::max(widest_capital, g[c - 32].right - g[c - 32].left);
    int xscale = face.caps_px ? (int)std::lround(1000 * face.caps_px / (3 * widest_capital))
                              : (int)std::lround(1000 * face.advance_px * 95 / advance);
    int yscale = (int)std::lround(1000 * face.cap_px / (base - top));

    fprintf(f, "static const StrokeMove %sMoves[] = {\n", face.symbol);
    int first = 0;
    std::vector<int> firsts;
    for (const Glyph &c : g) {
        firsts.push_back(first);
        fprintf(f, "   ");
        for (size_t i = 0; i < c.xs.size(); i++)
            fprintf(f, " {%d, %d, %d},", c.xs[i] - c.left, c.ys[i] - base, c.pens[i]);
        fprintf(f, "\n");
        first += (int)c.xs.size();
    }
    fprintf(f, "};\n");
    fprintf(f, "const StrokeFont %s = {\n    %d, \"%s\", %d, %d, %d,\n    {\n", face.symbol,
            face.number, face.name, xscale, yscale, base - top);
    for (size_t i = 0; i < g.size(); i++)
        fprintf(f, "        {%d, %d, %zu},\n", g[i].right - g[i].left, firsts[i], g[i].xs.size());
    fprintf(f, "    },\n    %sMoves,\n};\n\n", face.symbol);
    return true;
}

// ---- the generated file -----------------------------------------------------------
int main(int argc, char **argv)
{
    if (argc != 8) {
        fprintf(stderr, "usage: fontgen OUT.cpp VGA8.psf VGA14.psf GOTHIC.jhf SMALL.jhf "
                        "SANSSERIF.jhf TRIPLEX.jhf\n");
        return 1;
    }
    Psf vga8, vga14;
    std::vector<uint8_t> g8, g14;
    if (!ReadPsf(argv[2], &vga8) || !ReadPsf(argv[3], &vga14) || !PlaceGlyphs(vga8, argv[2], &g8) ||
        !PlaceGlyphs(vga14, argv[3], &g14))
        return 1;
    if (vga8.height != 8 || vga14.height != 14) {
        fprintf(stderr, "fontgen: expected 8x8 and 8x14 fonts\n");
        return 1;
    }
    FoldGreek(g14, &g8);
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE *f = fopen(tmp.c_str(), "w");
    if (!f) {
        fprintf(stderr, "fontgen: cannot write %s\n", tmp.c_str());
        return 1;
    }
    fprintf(f, "// Generated by fontgen from Debian's FullGreek-VGA8, FullGreek-VGA14 and\n"
               "// Hershey fonts. Do not edit.\n#include \"platform/graph.h\"\n\n");
    WriteBitmapFont(f, "Vga8Font", 8, g8);
    WriteBitmapFont(f, "Vga14Font", 14, g14);
    for (int i = 0; i < 4; i++)
        if (!WriteStrokeFont(f, Faces[i], argv[4 + i])) {
            fclose(f);
            remove(tmp.c_str());
            return 1;
        }
    fprintf(f, "const BgiDriver EgaVgaDriver = {\"EGAVGA\"};\n");
    if (fclose(f) != 0 || rename(tmp.c_str(), argv[1]) != 0) {
        fprintf(stderr, "fontgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
