// icon_source.cpp: talven-icon-source ICON.png SOURCE.cpp: the 64x64 icon's pixels as a
// C++ array (window_icon.h), so that the window carries its icon without a file.
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

// Decodes one PNG to RGBA bytes in memory, checks its size, then prints them as the initialiser of
// WindowIcon; the output is opened only after the picture is accepted.
static const unsigned Size = 64;

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: talven-icon-source ICON.png SOURCE.cpp\n");
        return 2;
    }
    png_image icon;
    memset(&icon, 0, sizeof icon);
    icon.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&icon, argv[1])) {
        fprintf(stderr, "%s: %s\n", argv[1], icon.message);
        return 1;
    }
    // Set before PNG_IMAGE_SIZE, which reckons the buffer from it: four bytes a pixel, 64 * 64 * 4
    // = 16384 for the icon.
    icon.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(icon));
    if (!png_image_finish_read(&icon, nullptr, pixels.data(), 0, nullptr) || icon.width != Size ||
        icon.height != Size) {
        fprintf(stderr, "%s: not a %ux%u picture\n", argv[1], Size, Size);
        return 1;
    }
    FILE *out = fopen(argv[2], "w");
    if (!out) {
        perror(argv[2]);
        return 1;
    }
    fprintf(out,
            "// Made by talven-icon-source from %s.\n#include \"platform/window_icon.h\"\n\n"
            "const uint8_t WindowIcon[WindowIconSize * WindowIconSize * 4] = {\n",
            argv[1]);
    // Sixteen values, four pixels, go on a line; 16384 divides evenly, so the closing brace starts
    // its own line.
    for (size_t i = 0; i < pixels.size(); i++)
        fprintf(out, "%u,%s", pixels[i], i % 16 == 15 ? "\n" : "");
    fprintf(out, "};\n");
    // Buffered output may fail only when flushed here.
    if (fclose(out) != 0) {
        perror(argv[2]);
        return 1;
    }
    return 0;
}
