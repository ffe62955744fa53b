// talven_pixels.cpp: talven-pixels, the window tests' pixel reader. It reads the
// program's pictures (640x350 indexed PNGs, as F12 writes them) and window dumps
// (`xwd -id WINDOW`), and answers the tests' questions about them:
//
//   talven-pixels png FILE QUERY...   QUERY is  pixel X Y  or  count X1 Y1 X2 Y2 C
//       one number a line: the colour number at (X,Y), or how many pixels of colour C
//       lie in the rectangle (corners included). Colours are told by their RGB values;
//       one that is none of the sixteen is -1.
//   talven-pixels window DUMP PNG
//       whether the window shows the picture (see CompareWindow); prints "same", or how
//       many pixels differ, on which picture rows, and a few of them; status 1 then.
//   talven-pixels strokes DUMP PNG
//       how wide the picture's thin lines are drawn on the window (see MeasureStrokes);
//       prints the widths found, or the lines that are off; status 1 then.
//   xprop -id WINDOW -notype 32c _NET_WM_ICON | talven-pixels icon SHOT.png
//       whether the window's icon is the program's coil (see CheckIcon); prints "same"
//       or what differs; status 1 then.
//
// Status 2 for a file it cannot read or a call it does not know.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <set>
#include <string>
#include <vector>

static const int PictureW = 640, PictureH = 350;
static const char *const Colours[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA",
                                        "AA5500", "AAAAAA", "555555", "5555FF", "55FF55", "55FFFF",
                                        "FF5555", "FF55FF", "FFFF55", "FFFFFF"};

struct Rgb {
    int r, g, b;
    int operator[](int i) const { return i == 0 ? r : i == 1 ? g : b; }
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Colour numbers, row by row.
struct Picture {
    int w = 0, h = 0;
    std::vector<int> number;
    int At(int x, int y) const { return number[size_t(y) * w + x]; }
};

struct Dump {
    int w = 0, h = 0;
    std::vector<Rgb> rgb;
    const Rgb &At(int x, int y) const { return rgb[size_t(y) * w + x]; }
};

[[noreturn]] static void Quit(const std::string &why)
{
    fprintf(stderr, "%s\n", why.c_str());
    exit(2);
}

static Rgb ColourRgb(int number)
{
    unsigned v = unsigned(strtoul(Colours[number], nullptr, 16));
    return {int(v >> 16), int(v >> 8 & 255), int(v & 255)};
}

static int ColourNumber(int r, int g, int b)
{
    for (int n = 0; n < 16; n++)
        if (ColourRgb(n) == Rgb{r, g, b})
            return n;
    return -1;
}

// libpng reports its errors by longjmp: the two steps that may jump hold nothing that
// a jump would leave undone, and the memory they fill is the caller's.
struct PngReading {
    png_structp png;
    png_infop info;
};

static bool ReadPngHeader(PngReading *r, FILE *f, png_uint_32 *w, png_uint_32 *h, int *depth,
                          int *type)
{
    if (setjmp(png_jmpbuf(r->png)))
        return false;
    png_init_io(r->png, f);
    png_read_info(r->png, r->info);
    png_get_IHDR(r->png, r->info, w, h, depth, type, nullptr, nullptr, nullptr);
    return true;
}

static bool ReadPngRows(PngReading *r, png_bytep *rows)
{
    if (setjmp(png_jmpbuf(r->png)))
        return false;
    png_read_image(r->png, rows);
    return true;
}

// An 8-bit indexed PNG's colour numbers, or why it has none.
static std::string ReadPng(FILE *f, Picture *p)
{
    PngReading r = {png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr),
                    nullptr};
    if (r.png)
        r.info = png_create_info_struct(r.png);
    if (!r.info) {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        return "out of memory";
    }
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    std::string why;
    if (!ReadPngHeader(&r, f, &w, &h, &depth, &type))
        why = "not a readable PNG";
    else if (depth != 8 || type != PNG_COLOR_TYPE_PALETTE)
        why = "not 8-bit indexed";
    if (!why.empty()) {
        png_destroy_read_struct(&r.png, &r.info, nullptr);
        return why;
    }
    std::vector<int> number(256, -1);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(r.png, r.info, &palette, &entries);
    for (int i = 0; i < entries; i++)
        number[i] = ColourNumber(palette[i].red, palette[i].green, palette[i].blue);
    std::vector<png_byte> indices(size_t(w) * h);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; y++)
        rows[y] = indices.data() + size_t(y) * w;
    bool read = ReadPngRows(&r, rows.data());
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (!read)
        return "not a readable PNG";
    p->w = int(w);
    p->h = int(h);
    p->number.resize(indices.size());
    for (size_t i = 0; i < indices.size(); i++)
        p->number[i] = number[indices[i]];
    return "";
}

static Picture LoadPng(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        Quit(std::string(path) + ": cannot be opened");
    png_byte signature[8];
    if (fread(signature, 1, 8, f) != 8 || png_sig_cmp(signature, 0, 8))
        Quit(std::string(path) + ": not a PNG");
    rewind(f);
    Picture p;
    std::string why = ReadPng(f, &p);
    fclose(f);
    if (!why.empty())
        Quit(std::string(path) + ": " + why);
    return p;
}

static Picture LoadScreenPng(const char *path)
{
    Picture p = LoadPng(path);
    if (p.w != PictureW || p.h != PictureH)
        Quit(std::string(path) + ": not " + std::to_string(PictureW) + "x" +
             std::to_string(PictureH));
    return p;
}

static uint32_t Big32(const std::vector<uint8_t> &d, size_t at)
{
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

static int MaskShift(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask >> shift & 1))
        shift++;
    return shift;
}

// The dump's pixels as levels. Its header is 25 big-endian CARD32s up to the border
// width, then the window's name; then the colour map, 12 bytes an entry; then the rows.
static Dump LoadXwd(const char *path)
{
    const size_t HeaderFields = 25;
    const uint32_t ZPixmap = 2, TrueColor = 4, DirectColor = 5;
    std::string name = path;
    FILE *f = fopen(path, "rb");
    if (!f)
        Quit(name + ": cannot be opened");
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, f)) > 0;)
        data.insert(data.end(), chunk, chunk + got);
    fclose(f);
    if (data.size() < HeaderFields * 4)
        Quit(name + ": too short for a window dump");
    uint32_t field[HeaderFields];
    for (size_t i = 0; i < HeaderFields; i++)
        field[i] = Big32(data, 4 * i);
    uint32_t header_size = field[0], version = field[1], format = field[2];
    uint32_t width = field[4], height = field[5], byte_order = field[7];
    uint32_t bits_per_pixel = field[11], bytes_per_line = field[12], visual_class = field[13];
    uint32_t masks[3] = {field[14], field[15], field[16]};
    uint32_t ncolors = field[19], window_w = field[20], window_h = field[21];
    if (version != 7 || format != ZPixmap)
        Quit(name + ": not a version 7 ZPixmap dump");
    // xwd leaves out what lies off the screen.
    if (width != window_w || height != window_h)
        Quit(name + ": only " + std::to_string(width) + "x" + std::to_string(height) + " of the " +
             std::to_string(window_w) + "x" + std::to_string(window_h) +
             " window is on the screen");
    if ((visual_class != TrueColor && visual_class != DirectColor) ||
        (bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32))
        Quit(name + ": visual class " + std::to_string(visual_class) + " at " +
             std::to_string(bits_per_pixel) + " bits a pixel");
    if (!masks[0] || !masks[1] || !masks[2])
        Quit(name + ": a colour channel without bits");
    // A TrueColor pixel holds its levels; a DirectColor one indexes the colour map with
    // each channel's value.
    int shifts[3];
    std::vector<int> tables[3];
    for (int c = 0; c < 3; c++) {
        shifts[c] = MaskShift(masks[c]);
        uint32_t top = masks[c] >> shifts[c];
        for (uint32_t v = 0; v <= top; v++)
            tables[c].push_back(int(uint64_t(v) * 255 / top));
    }
    size_t start = size_t(header_size) + 12 * size_t(ncolors);
    if (data.size() < start + size_t(bytes_per_line) * height)
        Quit(name + ": the pixels end early");
    for (uint32_t i = 0; visual_class == DirectColor && i < ncolors; i++) {
        size_t at = header_size + 12 * size_t(i);
        uint32_t pixel = Big32(data, at);
        for (int c = 0; c < 3; c++) {
            int level = data[at + 4 + 2 * c] << 8 | data[at + 5 + 2 * c];
            tables[c][(pixel & masks[c]) >> shifts[c]] = level >> 8;
        }
    }
    Dump dump;
    dump.w = int(width);
    dump.h = int(height);
    dump.rgb.resize(size_t(width) * height);
    size_t step = bits_per_pixel / 8;
    for (uint32_t y = 0; y < height; y++) {
        const uint8_t *line = data.data() + start + size_t(y) * bytes_per_line;
        for (uint32_t x = 0; x < width; x++) {
            const uint8_t *p = line + x * step;
            uint32_t value = 0;
            for (size_t b = 0; b < step; b++)
                value |= uint32_t(p[b]) << (8 * (byte_order == 0 ? b : step - 1 - b));
            int level[3];
            for (int c = 0; c < 3; c++)
                level[c] = tables[c][(value & masks[c]) >> shifts[c]];
            dump.rgb[size_t(y) * width + x] = {level[0], level[1], level[2]};
        }
    }
    return dump;
}

struct Rect {
    int x, y, w, h;
};

// The largest 4:3 rectangle centred in w x h.
static Rect PictureRect(int w, int h)
{
    int rw = w, rh = w * 3 / 4;
    if (w * 3 > h * 4)
        rw = h * 4 / 3, rh = h;
    return {(w - rw) / 2, (h - rh) / 2, rw, rh};
}

static const int Edge = 64;     // a centre this close to a boundary, in 1/Edge of a pixel, is a tie
static const int Tolerance = 2; // levels a filtered channel may stray past the pixels it mixes

// The picture pixels (across or down) that may show at a window pixel offset into the
// picture's rectangle: the one under its centre, and its neighbour as well where the
// centre lies within 1/Edge of their boundary, which renderers round either way. Empty
// outside the rectangle.
static std::vector<int> Under(int offset, int length, int size)
{
    if (offset < 0 || offset >= length)
        return {};
    long centre = long(2 * offset + 1) * size, den = 2L * length;
    int at = int(centre / den);
    long rest = centre % den;
    if (rest * Edge < den && at > 0)
        return {at, at - 1};
    if ((den - rest) * Edge < den && at < size - 1)
        return {at, at + 1};
    return {at};
}

struct Span {
    std::vector<int> pixels;
    bool mixed;
};

// The picture pixels (across or down) a window pixel offset into the rectangle may show,
// and whether they are mixed by the filter: nearest-neighbour by the whole factor k, to
// size * k, then linear to length, unless that is already the length. The filter samples
// at the window pixel's centre, between the two scaled pixels whose centres surround
// it; a renderer may round the sample's place by a little either way.
static Span Mixed(int offset, int length, int size)
{
    int k = std::max(1, length / size);
    if (size * k == length)
        return {Under(offset, length, size), false};
    if (offset < 0 || offset >= length)
        return {{}, true};
    double at = (offset + 0.5) * size * k / length - 0.5;
    int low = std::max(0, int(at - 1.0 / Edge + 1) - 1);
    int high = std::min(size * k - 1, int(at + 1.0 / Edge) + 1);
    std::set<int> seen;
    for (int i = low; i <= high; i++)
        seen.insert(i / k);
    return {std::vector<int>(seen.begin(), seen.end()), true};
}

static std::string Hex(const Rgb &c)
{
    char s[8];
    snprintf(s, sizeof s, "%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The window shows the picture in the largest 4:3 rectangle, centred, black around it:
// in each direction scaled nearest-neighbour by the largest whole factor that fits (at
// least 1), then linearly filtered the rest of the way. Where neither direction is
// filtered, every window pixel is compared with the picture pixel under its centre
// (either of two where the centre all but meets their boundary); where one is, each of
// its colour channels must lie between those of the picture pixels the filter mixes
// there (give or take Tolerance). Every pixel around the rectangle is compared with black.
static int CompareWindow(const char *dump_path, const char *png_path)
{
    Picture picture = LoadScreenPng(png_path);
    Dump window = LoadXwd(dump_path);
    Rect r = PictureRect(window.w, window.h);
    std::vector<Span> across, down;
    for (int x = 0; x < window.w; x++)
        across.push_back(Mixed(x - r.x, r.w, PictureW));
    for (int y = 0; y < window.h; y++)
        down.push_back(Mixed(y - r.y, r.h, PictureH));
    struct Wrong {
        int x, y, px, py; // px < 0: the border
        Rgb shown;
        int number;
    };
    std::vector<Wrong> wrong;
    std::set<int> rows;
    long count = 0;
    std::vector<Rgb> near;
    for (int y = 0; y < window.h; y++)
        for (int x = 0; x < window.w; x++) {
            const Span &ys = down[y], &xs = across[x];
            const Rgb &shown = window.At(x, y);
            if (ys.pixels.empty() || xs.pixels.empty()) {
                if (!(shown == Rgb{0, 0, 0})) {
                    if (wrong.size() < 5)
                        wrong.push_back({x, y, -1, -1, shown, 0});
                    count++;
                }
                continue;
            }
            // A picture pixel of none of the sixteen colours matches nothing.
            near.clear();
            bool foreign = false;
            for (int py : ys.pixels)
                for (int px : xs.pixels) {
                    int n = picture.At(px, py);
                    if (n < 0)
                        foreign = true;
                    else
                        near.push_back(ColourRgb(n));
                }
            if (!foreign) {
                if (!(ys.mixed || xs.mixed)) {
                    if (std::find(near.begin(), near.end(), shown) != near.end())
                        continue;
                } else {
                    bool within = true;
                    for (int i = 0; i < 3 && within; i++) {
                        int lo = 255, hi = 0;
                        for (const Rgb &c : near)
                            lo = std::min(lo, c[i]), hi = std::max(hi, c[i]);
                        within = lo - Tolerance <= shown[i] && shown[i] <= hi + Tolerance;
                    }
                    if (within)
                        continue;
                }
            }
            int px = xs.pixels[0], py = ys.pixels[0];
            rows.insert(py);
            if (wrong.size() < 5)
                wrong.push_back({x, y, px, py, shown, picture.At(px, py)});
            count++;
        }
    if (!count) {
        printf("same\n");
        return 0;
    }
    printf("%ld of %dx%d window pixels differ from the picture (shown at %d,%d %dx%d)\n", count,
           window.w, window.h, r.x, r.y, r.w, r.h);
    if (!rows.empty())
        printf("on picture rows %d..%d (%zu rows)\n", *rows.begin(), *rows.rbegin(), rows.size());
    for (const Wrong &w : wrong)
        if (w.px < 0)
            printf("  window (%d,%d) shows #%s, border\n", w.x, w.y, Hex(w.shown).c_str());
        else
            printf("  window (%d,%d) shows #%s, picture (%d, %d) colour %d\n", w.x, w.y,
                   Hex(w.shown).c_str(), w.px, w.py, w.number);
    return 1;
}

struct Thin {
    int along, across, colour, ground;
};

// At the middle of each run of at least Run pixels of a line one picture pixel wide, of
// one colour between two of another: along and across the line's direction.
static std::vector<Thin> ThinLines(const Picture &picture, bool transpose)
{
    const int Run = 6;
    auto at = [&](int a, int b) { return transpose ? picture.At(b, a) : picture.At(a, b); };
    int length = transpose ? PictureW : PictureH, breadth = transpose ? PictureH : PictureW;
    std::vector<Thin> found;
    for (int across = 2; across < breadth - 2; across++) {
        int start = -1, key_c = 0, key_l = 0;
        for (int along = 0; along <= length; along++) {
            bool thin = false;
            int c = 0, l = 0;
            if (along < length) {
                c = at(across, along), l = at(across - 1, along);
                int r = at(across + 1, along);
                thin = l == r && r != c && at(across - 2, along) == l && at(across + 2, along) == l;
            }
            bool same = thin && c == key_c && l == key_l;
            if (start >= 0 && !same) {
                if (along - start >= Run)
                    found.push_back({(start + along) / 2, across, key_c, key_l});
                start = -1;
            }
            if (thin && start < 0)
                start = along, key_c = c, key_l = l;
        }
    }
    return found;
}

// Every line one picture pixel wide, vertical or horizontal, of one colour between two
// of another for at least Run pixels, is measured across at the middle of that run: its
// width on the window is the sum, over the window pixels across it, of how far each is
// from the background's colour towards the line's. Every width must be within Slack of
// the window pixels one picture pixel takes in that direction.
static int MeasureStrokes(const char *dump_path, const char *png_path)
{
    const double Slack = 0.3;
    const size_t MinLines = 20;
    Picture picture = LoadScreenPng(png_path);
    Dump window = LoadXwd(dump_path);
    Rect r = PictureRect(window.w, window.h);
    std::vector<std::string> report, off;
    for (int pass = 0; pass < 2; pass++) {
        bool transpose = pass == 1;
        const char *name = transpose ? "horizontal" : "vertical";
        double scale = transpose ? double(r.h) / PictureH : double(r.w) / PictureW;
        std::vector<double> widths;
        for (const Thin &t : ThinLines(picture, transpose)) {
            if (t.colour < 0 || t.ground < 0)
                continue;
            Rgb fg = ColourRgb(t.colour), bg = ColourRgb(t.ground);
            int ch = 0;
            for (int i = 1; i < 3; i++)
                if (std::abs(fg[i] - bg[i]) > std::abs(fg[ch] - bg[ch]))
                    ch = i;
            std::vector<int> shown;
            if (!transpose) {
                int wy = r.y + int((t.along + 0.5) * r.h / PictureH);
                int first = r.x + int((t.across - 1) * scale),
                    last = r.x + int((t.across + 2) * scale);
                for (int x = first; x <= last; x++)
                    shown.push_back(window.At(x, wy)[ch]);
            } else {
                int wx = r.x + int((t.along + 0.5) * r.w / PictureW);
                int first = r.y + int((t.across - 1) * scale),
                    last = r.y + int((t.across + 2) * scale);
                for (int y = first; y <= last; y++)
                    shown.push_back(window.At(wx, y)[ch]);
            }
            double w = 0;
            for (int v : shown)
                w += double(v - bg[ch]) / (fg[ch] - bg[ch]);
            widths.push_back(w);
            if (std::fabs(w - scale) > Slack) {
                char line[160];
                snprintf(line, sizeof line,
                         "%s line at picture %d (%d along) is %.2f wide, not %.2f", name, t.across,
                         t.along, w, scale);
                off.push_back(line);
            }
        }
        char line[160];
        if (widths.size() < MinLines) {
            snprintf(line, sizeof line, "only %zu thin %s lines in the picture", widths.size(),
                     name);
            off.push_back(line);
        } else {
            auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
            snprintf(line, sizeof line, "%zu %s lines %.2f..%.2f wide (one picture pixel: %.2f)",
                     widths.size(), name, *lo, *hi, scale);
            report.push_back(line);
        }
    }
    if (!off.empty()) {
        printf("%zu lines off:", off.size());
        for (size_t i = 0; i < off.size() && i < 8; i++)
            printf("\n  %s", off[i].c_str());
        printf("\n");
        return 1;
    }
    for (size_t i = 0; i < report.size(); i++)
        printf("%s%s", i ? "; " : "", report[i].c_str());
    printf("\n");
    return 0;
}

// The icon must be 64x64, opaque, framed two pixels wide in light cyan, and hold the
// palette's coil cell (26x30 at 8,269 of SHOT, a picture of the main screen) drawn twice
// its size in the middle of a black tile.
static int CheckIcon(const char *shot_path)
{
    const int Size = 64, CoilX = 8, CoilY = 269, CoilW = 26, CoilH = 30;
    std::string text;
    char chunk[65536];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, stdin)) > 0;)
        text.append(chunk, got);
    std::vector<unsigned long> values;
    size_t equals = text.find('=');
    for (size_t i = equals == std::string::npos ? text.size() : equals + 1; i < text.size();) {
        if (!isdigit((unsigned char)text[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isdigit((unsigned char)text[end]))
            end++;
        values.push_back(strtoul(text.substr(i, end - i).c_str(), nullptr, 10));
        i = end;
    }
    if (values.size() < 2 || values[0] != Size || values[1] != Size) {
        printf("no %dx%d icon\n", Size, Size);
        return 1;
    }
    const size_t Pixels = size_t(Size) * Size;
    size_t pixels = std::min(values.size() - 2, Pixels);
    if (pixels != Pixels) {
        printf("the icon has %zu pixels\n", pixels);
        return 1;
    }
    Picture screen = LoadScreenPng(shot_path);
    int left = (Size - 2 * CoilW) / 2, top = (Size - 2 * CoilH) / 2;
    std::vector<std::string> wrong;
    long coil = 0;
    for (int y = 0; y < Size; y++)
        for (int x = 0; x < Size; x++) {
            unsigned long want = 0x55FFFF;
            if (x >= 2 && y >= 2 && x < Size - 2 && y < Size - 2) {
                want = 0;
                if (left <= x && x < left + 2 * CoilW && top <= y && y < top + 2 * CoilH) {
                    int n = screen.At(CoilX + (x - left) / 2, CoilY + (y - top) / 2);
                    want = n < 0 ? 0x1000000 : strtoul(Colours[n], nullptr, 16);
                }
            }
            unsigned long got = values[2 + size_t(y) * Size + x];
            if ((got & 0xFFFFFF) != 0 && (got & 0xFFFFFF) != 0x55FFFF)
                coil++;
            if (got != (0xFF000000UL | want)) {
                char line[80];
                snprintf(line, sizeof line, "(%d,%d) is %08lX, not FF%06lX", x, y, got, want);
                wrong.push_back(line);
            }
        }
    if (!coil)
        wrong.push_back("nothing of the coil");
    if (!wrong.empty()) {
        printf("%zu icon pixels differ:", wrong.size());
        for (size_t i = 0; i < wrong.size() && i < 5; i++)
            printf("\n  %s", wrong[i].c_str());
        printf("\n");
        return 1;
    }
    printf("same\n");
    return 0;
}

static int Number(const char *s)
{
    char *end;
    long v = strtol(s, &end, 10);
    if (!*s || *end)
        Quit(std::string("not a number: ") + s);
    return int(v);
}

static int AnswerQueries(const char *path, int argc, char **argv)
{
    Picture p = LoadPng(path);
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < p.w && y < p.h; };
    for (int i = 0; i < argc;) {
        std::string query = argv[i];
        if (query == "pixel" && i + 2 < argc) {
            int x = Number(argv[i + 1]), y = Number(argv[i + 2]);
            if (!in(x, y))
                Quit("pixel " + std::to_string(x) + " " + std::to_string(y) +
                     " lies outside the picture");
            printf("%d\n", p.At(x, y));
            i += 3;
        } else if (query == "count" && i + 5 < argc) {
            int x1 = Number(argv[i + 1]), y1 = Number(argv[i + 2]);
            int x2 = Number(argv[i + 3]), y2 = Number(argv[i + 4]), c = Number(argv[i + 5]);
            long n = 0;
            for (int y = std::max(0, y1); y <= std::min(y2, p.h - 1); y++)
                for (int x = std::max(0, x1); x <= std::min(x2, p.w - 1); x++)
                    n += p.At(x, y) == c;
            printf("%ld\n", n);
            i += 6;
        } else {
            Quit("unknown query " + query);
        }
    }
    return 0;
}

int main(int argc, char **argv)
{
    std::string call = argc > 1 ? argv[1] : "";
    if (call == "png" && argc >= 3)
        return AnswerQueries(argv[2], argc - 3, argv + 3);
    if (call == "window" && argc == 4)
        return CompareWindow(argv[2], argv[3]);
    if (call == "strokes" && argc == 4)
        return MeasureStrokes(argv[2], argv[3]);
    if (call == "icon" && argc == 3)
        return CheckIcon(argv[2]);
    Quit("usage: talven-pixels png FILE QUERY... | window DUMP PNG | strokes DUMP PNG | icon "
         "SHOT");
}
