"""Circuit files for the check's tests: the examples' records read, changed and written
back (13-byte element records after a header, 10-byte node records)."""
import struct

HEADER = bytes([3]) + b"@#$" + bytes(9)


def read(stem):
    """The elements [name, column, row, downcon, kind, delay] and the nodes
    [x, y, partner x, partner y, downcon] of stem.cir and stem.ndt."""
    data = open(stem + ".cir", "rb").read()
    elements = []
    for at in range(13, len(data), 13):
        r = data[at:at + 13]
        x, y, down, kind, delay = struct.unpack("<hhHBh", r[4:13])
        elements.append([r[1:1 + r[0]].decode("latin-1"), x, y, down, kind, delay])
    nodes = []
    try:
        data = open(stem + ".ndt", "rb").read()
        nodes = [list(struct.unpack("<HHHHH", data[at:at + 10])) for at in range(0, len(data), 10)]
    except FileNotFoundError:
        pass
    return elements, nodes


def write(stem, elements, nodes, cir=".cir", ndt=".ndt"):
    """Writes the files in list order: the elements sorted by cell, the nodes by point."""
    out = bytearray(HEADER)
    for name, x, y, down, kind, delay in sorted(elements, key=lambda e: (e[1], e[2])):
        raw = name.encode("latin-1")
        out += bytes([len(raw)]) + raw.ljust(3, b"\0") + struct.pack("<hhHBh", x, y, down, kind, delay)
    open(stem + cir, "wb").write(out)
    if nodes:
        nodes = sorted(nodes, key=lambda n: (n[0], n[1]))
        open(stem + ndt, "wb").write(b"".join(struct.pack("<HHHHH", *n) for n in nodes))


def shifted(elements, nodes, columns=0, neutral=None):
    """The same circuit further right, and with its loads on another neutral row: the
    wires that reached the old neutral row reach the new one."""
    old = max(e[2] for e in elements)
    new = neutral if neutral is not None else old

    def row(r):
        return new if r == old else r

    es = [[n, x + columns, row(y), row(d) if d else 0, k, t] for n, x, y, d, k, t in elements]
    ns = [[x + columns, row(y), px + columns, row(py), row(d)] for x, y, px, py, d in nodes]
    return es, ns


def without(elements, cells):
    """The circuit with the elements of those cells taken out."""
    return [e for e in elements if (e[1], e[2]) not in cells]


def renamed_kind(elements, name, kind):
    """Every element of the name given another kind (a button of the other form)."""
    return [[n, x, y, d, kind if n == name else k, t] for n, x, y, d, k, t in elements]


def without_interlock(elements):
    """The reversing starter with its two interlock contacts (K2 over K1's coil, K1 over
    K2's) replaced by thermal contacts F9, closed at rest: wired the same, interlocking
    nothing."""
    lock = {(0, 3), (2, 3)}
    return [[("F9" if (x, y) in lock else n), x, y, d, (14 if (x, y) in lock else k), t]
            for n, x, y, d, k, t in elements]
