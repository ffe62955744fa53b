#!/usr/bin/env python3
"""Pixel checks of the drawing office's sheets, rendered to PGM by pdftoppm -gray.

    office_pixels.py widths LOW.pgm HIGH.pgm
        The same sheet at two resolutions: the ink across the middle column of pixels
        (every line the column crosses, in pixels of line width) grows as the resolution.
    office_pixels.py compare RENDER.pgm REVIEWED.pgm.gz ROWS
        The first ROWS rows of RENDER against a reviewed picture at the same resolution:
        at most one pixel in 500 differs by more than the anti-aliasing may.
"""
import gzip
import sys


def load_pgm(data):
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height]


def column_ink(path):
    width, height, pixels = load_pgm(open(path, "rb").read())
    x = width // 2
    return sum(255 - pixels[y * width + x] for y in range(height)) / 255, width


def widths(low, high):
    (ink_low, w_low), (ink_high, w_high) = column_ink(low), column_ink(high)
    ratio, expected = ink_high / ink_low, w_high / w_low
    if abs(ratio / expected - 1) > 0.08:
        print(f"ink across the sheet: {ink_low:.1f} px at {w_low} wide, {ink_high:.1f} px at "
              f"{w_high} wide: a ratio of {ratio:.2f}, not {expected:.2f}")
        return 1
    return 0


def compare(render, reviewed, rows):
    w1, h1, a = load_pgm(open(render, "rb").read())
    w2, h2, b = load_pgm(gzip.open(reviewed).read())
    if (w1, h1) != (w2, h2):
        print(f"{render} is {w1}x{h1}, the reviewed picture {w2}x{h2}")
        return 1
    count = rows * w1
    differ = sum(1 for i in range(count) if abs(a[i] - b[i]) > 96)
    if differ * 500 > count:
        print(f"{differ} of {count} pixels differ from the reviewed picture")
        return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "widths":
        sys.exit(widths(sys.argv[2], sys.argv[3]))
    sys.exit(compare(sys.argv[2], sys.argv[3], int(sys.argv[4])))
