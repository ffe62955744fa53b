// icon_from_shot.cpp: talven-icon SHOT DIR: the program's own coil image, cut from a
// picture of the main screen (the palette's coil cell), on a black tile with the
// screen's light cyan frame, as DIR/talven-N.png for each size N a desktop asks for,
// and the 64-pixel one as DIR/window_icon.cpp, the bytes the window's icon is made of.
// The coil is drawn at the largest whole factor that fits, nearest, so its strokes
// stay whole pixels; at 16 it is halved, each pixel keeping any stroke of its 2x2,
// and the frame is left off.
#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

static const int Sizes[] = {16, 32, 48, 64, 128, 256};
static const int WindowSize = 64; // the window front end's WindowIconSize
static const int CoilX = 8, CoilY = 269, CoilW = 26, CoilH = 30; // image 16 in the palette

struct Picture {
    int w, h;
    std::vector<png_byte> rgba;
};

static png_byte *At(Picture *p, int x, int y)
{
    return &p->rgba[size_t(y * p->w + x) * 4];
}

static bool Lit(const png_byte *s)
{
    return s[0] || s[1] || s[2];
}

static Picture CutCoil(const std::vector<png_byte> &screen)
{
    Picture coil = {CoilW, CoilH, std::vector<png_byte>(CoilW * CoilH * 4)};
    for (int y = 0; y < CoilH; y++)
        memcpy(At(&coil, 0, y), &screen[size_t((CoilY + y) * 640 + CoilX) * 4], CoilW * 4);
    return coil;
}

// Half size: the leads lose their end pixels so the coil fits inside a 16-pixel frame.
static Picture HalveCoil(Picture *coil)
{
    Picture half = {CoilW / 2, (CoilH - 2) / 2, {}};
    half.rgba.resize(size_t(half.w * half.h) * 4);
    for (int y = 0; y < half.h; y++)
        for (int x = 0; x < half.w; x++)
            for (int k = 0; k < 4; k++) {
                const png_byte *s = At(coil, 2 * x + k % 2, 1 + 2 * y + k / 2);
                if (Lit(s)) {
                    memcpy(At(&half, x, y), s, 4);
                    break;
                }
            }
    return half;
}

static Picture DrawIcon(int size, Picture *coil, Picture *half)
{
    Picture icon = {size, size, std::vector<png_byte>(size_t(size * size) * 4)};
    // At 16 a frame would touch the halved coil: the tile goes without one.
    int frame = size < 32 ? 0 : size < 64 ? 1 : size / 32;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            png_byte *p = At(&icon, x, y);
            bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
            p[0] = edge ? 0x55 : 0, p[1] = p[2] = edge ? 0xFF : 0, p[3] = 0xFF;
        }
    int scale = (size - 2 * frame) / CoilH;
    Picture *art = scale > 0 ? coil : half;
    if (scale == 0)
        scale = 1;
    int left = (size - art->w * scale) / 2, top = (size - art->h * scale) / 2;
    for (int y = 0; y < art->h * scale; y++)
        for (int x = 0; x < art->w * scale; x++) {
            const png_byte *s = At(art, x / scale, y / scale);
            if (Lit(s))
                memcpy(At(&icon, left + x, top + y), s, 3);
        }
    return icon;
}

// The icon's bytes as a source of the window front end, which holds no files at run time.
static bool WriteWindowIcon(const std::string &path, const Picture &icon)
{
    FILE *out = fopen(path.c_str(), "w");
    if (!out) {
        perror(path.c_str());
        return false;
    }
    fprintf(out, "// Made by talven-icon.\n#include \"front/window_icon.h\"\n\n"
                 "const uint8_t WindowIcon[WindowIconSize * WindowIconSize * 4] = {\n");
    for (size_t i = 0; i < icon.rgba.size(); i++)
        fprintf(out, "%u,%s", icon.rgba[i], i % 16 == 15 ? "\n" : "");
    fprintf(out, "};\n");
    if (fclose(out) != 0) {
        perror(path.c_str());
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: talven-icon SHOT.png DIR\n");
        return 2;
    }
    png_image shot;
    memset(&shot, 0, sizeof shot);
    shot.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&shot, argv[1])) {
        fprintf(stderr, "%s: %s\n", argv[1], shot.message);
        return 1;
    }
    shot.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> screen(PNG_IMAGE_SIZE(shot));
    if (!png_image_finish_read(&shot, nullptr, screen.data(), 0, nullptr) || shot.width != 640 ||
        shot.height != 350) {
        fprintf(stderr, "%s: not a 640x350 picture of the screen\n", argv[1]);
        return 1;
    }

    Picture coil = CutCoil(screen);
    Picture half = HalveCoil(&coil);
    for (int size : Sizes) {
        Picture icon = DrawIcon(size, &coil, &half);
        std::string path = std::string(argv[2]) + "/talven-" + std::to_string(size) + ".png";
        png_image out;
        memset(&out, 0, sizeof out);
        out.version = PNG_IMAGE_VERSION;
        out.width = out.height = png_uint_32(size);
        out.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&out, path.c_str(), 0, icon.rgba.data(), 0, nullptr)) {
            fprintf(stderr, "%s: %s\n", path.c_str(), out.message);
            return 1;
        }
        if (size == WindowSize && !WriteWindowIcon(std::string(argv[2]) + "/window_icon.cpp", icon))
            return 1;
    }
    return 0;
}
