#!/usr/bin/env python3
"""Measures on the window how wide the picture's thin lines are drawn.

    stroke_widths.py DUMP PNG

DUMP is the window as `xwd -id WINDOW` writes it, PNG the program's picture (F12) at the
same moment. Every line one picture pixel wide, vertical or horizontal, of one colour
between two of another for at least RUN pixels, is measured across at the middle of that
run: its width on the window is the sum, over the window pixels across it, of how far
each is from the background's colour towards the line's. Every width must be within
SLACK of the window pixels one picture pixel takes in that direction. Prints the widths
found, or the lines that are off; exit status 1 then.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from png_pixels import COLOURS  # noqa: E402
from png_pixels import load as load_png  # noqa: E402
from xwd_pixels import PICTURE_H, PICTURE_W, load_xwd, picture_rect  # noqa: E402

RUN = 6
SLACK = 0.3
MIN_LINES = 20


def thin_lines(picture, transpose):
    """(along, across, line colour, background) at the middle of each thin run: along and
    across the line's direction, in picture pixels."""
    at = (lambda a, b: picture[a][b]) if transpose else (lambda a, b: picture[b][a])
    length, breadth = (PICTURE_H, PICTURE_W) if not transpose else (PICTURE_W, PICTURE_H)
    found = []
    for across in range(2, breadth - 2):
        start = None
        for along in range(length + 1):
            thin = None
            if along < length:
                c, l, r = at(across, along), at(across - 1, along), at(across + 1, along)
                if l == r != c and at(across - 2, along) == l and at(across + 2, along) == l:
                    thin = (c, l)
            if start is not None and thin != key:
                if along - start >= RUN:
                    found.append(((start + along) // 2, across, *key))
                start = None
            if thin and start is None:
                start, key = along, thin
    return found


def main():
    picture = load_png(sys.argv[2])
    width, height, window = load_xwd(sys.argv[1])
    rx, ry, rw, rh = picture_rect(width, height)
    rgb = [tuple(bytes.fromhex(c)) for c in COLOURS]
    report, off = [], []
    for name, transpose, scale in (("vertical", False, rw / PICTURE_W),
                                   ("horizontal", True, rh / PICTURE_H)):
        widths = []
        for along, across, colour, ground in thin_lines(picture, transpose):
            fg, bg = rgb[colour], rgb[ground]
            ch = max(range(3), key=lambda i: abs(fg[i] - bg[i]))
            if not transpose:
                wy = ry + int((along + 0.5) * rh / PICTURE_H)
                first, last = rx + int((across - 1) * scale), rx + int((across + 2) * scale)
                shown = [window[wy][x][ch] for x in range(first, last + 1)]
            else:
                wx = rx + int((along + 0.5) * rw / PICTURE_W)
                first, last = ry + int((across - 1) * scale), ry + int((across + 2) * scale)
                shown = [window[y][wx][ch] for y in range(first, last + 1)]
            w = sum((v - bg[ch]) / (fg[ch] - bg[ch]) for v in shown)
            widths.append(w)
            if abs(w - scale) > SLACK:
                off.append(f"{name} line at picture {across} ({along} along) is {w:.2f} wide,"
                           f" not {scale:.2f}")
        if len(widths) < MIN_LINES:
            off.append(f"only {len(widths)} thin {name} lines in the picture")
        elif widths:
            report.append(f"{len(widths)} {name} lines {min(widths):.2f}..{max(widths):.2f}"
                          f" wide (one picture pixel: {scale:.2f})")
    if off:
        print(f"{len(off)} lines off:", *off[:8], sep="\n  ")
        sys.exit(1)
    print("; ".join(report))


if __name__ == "__main__":
    main()
