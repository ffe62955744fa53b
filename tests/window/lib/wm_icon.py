#!/usr/bin/env python3
"""Checks the icon a window gives the desktop against the program's own coil.

    xprop -id WINDOW -notype 32c _NET_WM_ICON | wm_icon.py SHOT.png

SHOT is a picture of the main screen (F12). The icon must be 64x64, opaque, framed two
pixels wide in light cyan, and hold the palette's coil cell (26x30 at 8,269) drawn twice
its size in the middle of a black tile. Prints "same" or what differs; exit status 1
then.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from png_pixels import COLOURS, load  # noqa: E402

SIZE, COIL_X, COIL_Y, COIL_W, COIL_H = 64, 8, 269, 26, 30


def main():
    values = [int(v) for v in re.findall(r"\d+", sys.stdin.read().partition("=")[2])]
    if len(values) < 2 or values[:2] != [SIZE, SIZE]:
        sys.exit(f"no {SIZE}x{SIZE} icon: {values[:2]}")
    argb = values[2:2 + SIZE * SIZE]
    if len(argb) != SIZE * SIZE:
        sys.exit(f"the icon has {len(argb)} pixels")
    screen = load(sys.argv[1])
    left, top = (SIZE - 2 * COIL_W) // 2, (SIZE - 2 * COIL_H) // 2
    wrong = []
    for y in range(SIZE):
        for x in range(SIZE):
            if x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2:
                want = "55FFFF"
            elif left <= x < left + 2 * COIL_W and top <= y < top + 2 * COIL_H:
                want = COLOURS[screen[COIL_Y + (y - top) // 2][COIL_X + (x - left) // 2]]
            else:
                want = "000000"
            got = argb[y * SIZE + x]
            if got != 0xFF000000 | int(want, 16):
                wrong.append(f"({x},{y}) is {got:08X}, not FF{want}")
    coil = sum(1 for v in argb if v & 0xFFFFFF not in (0, 0x55FFFF))
    if not coil:
        wrong.append("nothing of the coil")
    if wrong:
        print(f"{len(wrong)} icon pixels differ:", *wrong[:5], sep="\n  ")
        sys.exit(1)
    print("same")


if __name__ == "__main__":
    main()
