#!/usr/bin/env python3
"""Compares the circuit's drawing with the program's own drawing of the same page.

    sheet_pixels.py screen SHOT.png SHEET.png SCALE PAGE_X PAGE_Y
        SHOT is the screen (640x350, indexed) showing column page PAGE_X, row page
        PAGE_Y; SHEET the drawing of the whole circuit at SCALE. Inside the drawing area
        every pixel the screen lights must be black on the sheet and every other pixel
        white, except under a name, where a timer's time may stand, the rails'
        letters, which the sheet has on its first page only, and the marks atop a
        lower page.
    sheet_pixels.py pdf RENDER.pgm SHEET.png X Y W H
        RENDER is an A4 sheet rendered at two device pixels to a sheet pixel; SHEET
        the same circuit's whole drawing at scale 1. The box (X,Y) W x H of the sheet
        (an icon) must be the same pixels as the box of the whole drawing that holds
        the same part of the screen.
"""
import struct
import sys
import zlib

ORIGIN_X, ORIGIN_Y = -20, -1          # the whole sheet's pixel of the screen's (0,0)
A4_X, A4_Y = 43 - 30, 40 - 11          # an A4 sheet's pixel of the screen's (0,0)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def load_png(path):
    """Rows of values: colour numbers of an indexed PNG, grey levels of a grey one."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (0, 3), f"{path}: not 8-bit grey or indexed"
        elif kind == b"IDAT":
            idat += body
    raw, rows, prev, at = zlib.decompress(idat), [], [0] * width, 0
    for _ in range(height):
        kind, line = raw[at], list(raw[at + 1:at + 1 + width])
        at += 1 + width
        for i in range(width):
            a = line[i - 1] if i else 0
            b, c = prev[i], prev[i - 1] if i else 0
            line[i] = (line[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) & 255
        rows.append(line)
        prev = line
    return rows


def load_pgm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    at += 1
    return [list(data[at + y * width:at + (y + 1) * width]) for y in range(height)]


def screen(shot, sheet, scale, px, py):
    screen_rows, sheet_rows = load_png(shot), load_png(sheet)
    bad = []
    for y in range(11, 340):
        for x in range(80, 629):
            lit = screen_rows[y][x] != 0
            sx = (x + 560 * px + ORIGIN_X) * scale
            sy = (y + 288 * py + ORIGIN_Y) * scale
            ink = sheet_rows[sy][sx] < 128
            # A timer's time stands under its name: columns 133-165, rows 52-62 of a cell.
            under_name = (x - 90) % 70 >= 43 and 19 <= (y - 33) % 36 <= 29
            # The letters of the rails stand once, at the left of the whole sheet; the
            # marks that say the circuit goes on above stand over the page above's foot.
            rail_letter = px > 0 and 86 <= x <= 93
            marks = py > 0 and y < 30
            if lit != ink and not (ink and under_name) and not rail_letter and not marks:
                bad.append((x, y, lit))
    for x, y, lit in bad[:10]:
        print(f"screen ({x},{y}) is {'lit' if lit else 'dark'}, the sheet is not alike")
    return 1 if bad else 0


def pdf(render, sheet, x, y, w, h):
    render_rows, sheet_rows = load_pgm(render), load_png(sheet)
    bad = 0
    for j in range(h):
        for i in range(w):
            ink = render_rows[2 * (y + j) + 1][2 * (x + i) + 1] < 128
            sx, sy = x + i - A4_X + ORIGIN_X, y + j - A4_Y + ORIGIN_Y
            want = sheet_rows[sy][sx] < 128
            if ink != want:
                bad += 1
                if bad <= 10:
                    print(f"sheet ({x + i},{y + j}) is {'black' if ink else 'white'}")
    inked = sum(sheet_rows[y + j - A4_Y + ORIGIN_Y][x + i - A4_X + ORIGIN_X] < 128
                for j in range(h) for i in range(w))
    if inked == 0:
        print("the box holds no ink: not an icon")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    a = sys.argv
    if a[1] == "screen":
        sys.exit(screen(a[2], a[3], int(a[4]), int(a[5]), int(a[6])))
    sys.exit(pdf(a[2], a[3], *map(int, a[4:8])))
