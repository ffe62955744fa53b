#!/usr/bin/env python3
"""Reads colour numbers out of a 640x350 indexed PNG the program wrote.

    png_pixels.py FILE QUERY...   where QUERY is  pixel X Y  or  count X1 Y1 X2 Y2 C

prints one number a line: the colour number at (X,Y), or how many pixels of colour C
lie in the rectangle (corners included). Colours are told by their RGB values.
"""
import struct
import sys
import zlib

COLOURS = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
           "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, plte, width, height = 8, b"", b"", 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 3:
                sys.exit(f"{path}: not 8-bit indexed")
        elif kind == b"PLTE":
            plte = body
        elif kind == b"IDAT":
            idat += body
    number = [COLOURS.index(plte[i:i + 3].hex().upper()) if plte[i:i + 3].hex().upper() in COLOURS
              else -1 for i in range(0, len(plte), 3)]
    raw, stride, prev, rows = zlib.decompress(idat), width + 1, bytearray(width), []
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            a, b, c = (line[x - 1] if x else 0), prev[x], (prev[x - 1] if x else 0)
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line[x] = (line[x] + pred) & 255
        rows.append([number[i] for i in line])
        prev = line
    return rows


def main():
    rows = load(sys.argv[1])
    args = sys.argv[2:]
    while args:
        if args[0] == "pixel":
            x, y = int(args[1]), int(args[2])
            print(rows[y][x])
            args = args[3:]
        elif args[0] == "count":
            x1, y1, x2, y2, c = map(int, args[1:6])
            print(sum(row[x1:x2 + 1].count(c) for row in rows[y1:y2 + 1]))
            args = args[6:]
        else:
            sys.exit(f"unknown query {args[0]}")


if __name__ == "__main__":
    main()
