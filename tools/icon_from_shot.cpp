// icon_from_shot.cpp: talven-icon SHOT ICON: the program's own coil image, cut
// from a picture of the main screen (the palette's coil cell), drawn twice its size
// on a black tile with the screen's light cyan frame, as a 64x64 PNG for desktops.
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

static const int Size = 64;
static const int CoilX = 8, CoilY = 269, CoilW = 26, CoilH = 30; // image 16 in the palette
static const int Scale = 2;

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: talven-icon SHOT.png ICON.png\n");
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

    std::vector<png_byte> icon(Size * Size * 4);
    for (int y = 0; y < Size; y++)
        for (int x = 0; x < Size; x++) {
            png_byte *p = &icon[(y * Size + x) * 4];
            bool frame = x < 2 || y < 2 || x >= Size - 2 || y >= Size - 2;
            p[0] = frame ? 0x55 : 0, p[1] = p[2] = frame ? 0xFF : 0, p[3] = 0xFF;
        }
    int left = (Size - CoilW * Scale) / 2, top = (Size - CoilH * Scale) / 2;
    for (int y = 0; y < CoilH * Scale; y++)
        for (int x = 0; x < CoilW * Scale; x++) {
            const png_byte *s = &screen[((CoilY + y / Scale) * 640 + CoilX + x / Scale) * 4];
            if (s[0] || s[1] || s[2])
                memcpy(&icon[((top + y) * Size + left + x) * 4], s, 3);
        }

    png_image out;
    memset(&out, 0, sizeof out);
    out.version = PNG_IMAGE_VERSION;
    out.width = out.height = Size;
    out.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&out, argv[2], 0, icon.data(), 0, nullptr)) {
        fprintf(stderr, "%s: %s\n", argv[2], out.message);
        return 1;
    }
    return 0;
}
