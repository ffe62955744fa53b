#!/usr/bin/env python3
"""Compares what a window really shows with the picture the program wrote.

    xwd_pixels.py DUMP PNG

DUMP is the window as `xwd -id WINDOW` writes it, PNG a 640x350 picture of the program's
(F12). The window shows the picture in the largest 4:3 rectangle, centred, black around
it: in each direction scaled nearest-neighbour by the largest whole factor that fits (at
least 1), then linearly filtered the rest of the way. Where neither direction is
filtered, every window pixel is compared with the picture pixel under its centre (either
of two where the centre all but meets their boundary); where one is, each of its colour
channels must lie between those of the picture pixels the filter mixes there (give or
take TOLERANCE). Every pixel around the rectangle is compared with black. Prints "same",
or how many pixels differ, which picture rows they fall on, and a few of them; the exit
status is 1 when any differ.
"""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from png_pixels import COLOURS, load  # noqa: E402

PICTURE_W, PICTURE_H = 640, 350
HEADER_FIELDS = 25  # CARD32s up to window_bdrwidth, then the window's name
ZPIXMAP = 2
TRUE_COLOR, DIRECT_COLOR = 4, 5
BLACK = (0, 0, 0)
EDGE = 64  # a centre this close to a boundary, in 1/EDGE of a picture pixel, is a tie
TOLERANCE = 2  # levels a filtered channel may stray past the pixels it mixes


def mask_shift(mask):
    shift = 0
    while mask and not mask >> shift & 1:
        shift += 1
    return shift


def load_xwd(path):
    """The dump's width, height and rows of (r, g, b) bytes."""
    data = open(path, "rb").read()
    if len(data) < HEADER_FIELDS * 4:
        sys.exit(f"{path}: too short for a window dump")
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _entries, ncolors,
     window_width, window_height, *_place) = struct.unpack(">25I", data[:HEADER_FIELDS * 4])
    if version != 7 or pixmap_format != ZPIXMAP:
        sys.exit(f"{path}: not a version 7 ZPixmap dump")
    # xwd leaves out what lies off the screen.
    if (width, height) != (window_width, window_height):
        sys.exit(f"{path}: only {width}x{height} of the {window_width}x{window_height} window"
                 " is on the screen")
    if visual_class not in (TRUE_COLOR, DIRECT_COLOR) or bits_per_pixel not in (16, 24, 32):
        sys.exit(f"{path}: visual class {visual_class} at {bits_per_pixel} bits a pixel")
    masks = [red_mask, green_mask, blue_mask]
    if 0 in masks:
        sys.exit(f"{path}: a colour channel without bits")
    # A TrueColor pixel holds its levels; a DirectColor one indexes the colour map with
    # each channel's value.
    shifts = [mask_shift(m) for m in masks]
    tables = [{v: v * 255 // (m >> s) for v in range((m >> s) + 1)}
              for m, s in zip(masks, shifts)]
    for i in range(ncolors if visual_class == DIRECT_COLOR else 0):
        pixel, *levels = struct.unpack(">I3H", data[header_size + 12 * i:header_size + 12 * i + 10])
        for channel, table in enumerate(tables):
            table[(pixel & masks[channel]) >> shifts[channel]] = levels[channel] >> 8
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        sys.exit(f"{path}: the pixels end early")
    step, order = bits_per_pixel // 8, "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        row = []
        for x in range(0, width * step, step):
            value = int.from_bytes(line[x:x + step], order)
            row.append(tuple(t[(value & m) >> s] for t, m, s in zip(tables, masks, shifts)))
        rows.append(row)
    return width, height, rows


def picture_rect(w, h):
    """The largest 4:3 rectangle centred in w x h, as x, y, width, height."""
    if w * 3 > h * 4:
        rw, rh = h * 4 // 3, h
    else:
        rw, rh = w, w * 3 // 4
    return (w - rw) // 2, (h - rh) // 2, rw, rh


def under(offset, length, size):
    """The picture pixels (across or down) that may show at a window pixel offset into the
    picture's rectangle: the one under its centre, and its neighbour as well where the
    centre lies within 1/EDGE of their boundary, which renderers round either way.
    Empty outside the rectangle."""
    if not 0 <= offset < length:
        return ()
    centre, den = (2 * offset + 1) * size, 2 * length
    at, rest = divmod(centre, den)
    if rest * EDGE < den and at > 0:
        return at, at - 1
    if (den - rest) * EDGE < den and at < size - 1:
        return at, at + 1
    return (at,)


def mixed(offset, length, size):
    """The picture pixels (across or down) a window pixel offset into the rectangle may
    show, and whether they are mixed by the filter: nearest-neighbour by the whole factor
    k, to size * k, then linear to length, unless that is already the length. The filter
    samples at the window pixel's centre, between the two scaled pixels whose centres
    surround it; a renderer may round the sample's place by a little either way."""
    k = max(1, length // size)
    if size * k == length:
        return under(offset, length, size), False
    if not 0 <= offset < length:
        return (), True
    at = (offset + 0.5) * size * k / length - 0.5
    low = max(0, int(at - 1 / EDGE + 1) - 1)
    high = min(size * k - 1, int(at + 1 / EDGE) + 1)
    return tuple(sorted({i // k for i in range(low, high + 1)})), True


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    picture = load(sys.argv[2])
    if len(picture) != PICTURE_H or any(len(row) != PICTURE_W for row in picture):
        sys.exit(f"{sys.argv[2]}: not {PICTURE_W}x{PICTURE_H}")
    width, height, window = load_xwd(sys.argv[1])
    rgb = {number: tuple(bytes.fromhex(c)) for number, c in enumerate(COLOURS)}
    shade = [[rgb.get(number) for number in row] for row in picture]
    rx, ry, rw, rh = picture_rect(width, height)
    across = [mixed(x - rx, rw, PICTURE_W) for x in range(width)]
    down = [mixed(y - ry, rh, PICTURE_H) for y in range(height)]
    wrong, rows = [], set()
    for y in range(height):
        shown = window[y]
        for x in range(width):
            (ys, ymixed), (xs, xmixed) = down[y], across[x]
            if not ys or not xs:
                if shown[x] != BLACK:
                    wrong.append((x, y, None, shown[x], 0))
                continue
            near = [shade[py][px] for py in ys for px in xs]
            if not (ymixed or xmixed):
                if shown[x] in near:
                    continue
            elif all(min(c[i] for c in near) - TOLERANCE <= shown[x][i] <=
                     max(c[i] for c in near) + TOLERANCE for i in range(3)):
                continue
            px, py = xs[0], ys[0]
            rows.add(py)
            wrong.append((x, y, (px, py), shown[x], picture[py][px]))
    if not wrong:
        print("same")
        return
    print(f"{len(wrong)} of {width}x{height} window pixels differ from the picture"
          f" (shown at {rx},{ry} {rw}x{rh})")
    if rows:
        print(f"on picture rows {min(rows)}..{max(rows)} ({len(rows)} rows)")
    for x, y, at, shown, number in wrong[:5]:
        where = f"picture {at} colour {number}" if at else "border"
        print(f"  window ({x},{y}) shows #{bytes(shown).hex()}, {where}")
    sys.exit(1)


if __name__ == "__main__":
    main()
