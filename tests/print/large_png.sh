#!/usr/bin/env bash
# A PNG of a circuit of 100,000 elements: drawn a band at a time, it is written in
# 400 MB of address space, though its pixels alone take 300 MB; twice as large it is
# more than PNG allows a side, and refused with the reason before anything is written.
#   large_png.sh TALVEN SANITIZED (1: the address space is the sanitizer's, not limited)
set -u
talven=$1 sanitized=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() { echo "$*"; fail=1; }

# 12,500 columns of seven contacts over a coil.
python3 - <<'PY'
import struct
records = [bytes([3]) + b"@#$" + bytes(9)]
for c in range(12500):
    for r in range(8):
        kind = 16 if r == 7 else (8 if r % 2 else 7)
        records.append(bytes([2]) + (b"K1" if r % 2 else b"S1") + b"\0" +
                       struct.pack("<hhHBh", c, r, 0, kind, 0))
open("big.cir", "wb").write(b"".join(records))
open("big.ndt", "wb").write(b"")
PY
# The size of a PNG from its header.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }

if [ "$sanitized" = 1 ]; then
    "$talven" --export big.png --scale 1 big.cir || bad "the PNG at scale 1 was not written"
else
    (ulimit -v 409600; "$talven" --export big.png --scale 1 big.cir) ||
        bad "the PNG at scale 1 was not written in 400 MB"
fi
[ -f big.png ] && read -r w h < <(png_size big.png)
if [ "${w:-0}" -le 800000 ] || [ "${h:-0}" -le 350 ]; then
    bad "big.png is ${w:-no} x ${h:-no} pixels"
fi

err=$("$talven" --export big2.png --scale 2 big.cir 2>&1); status=$?
[ "$status" = 2 ] || bad "the PNG at scale 2: status $status"
grep -q "big2.png: a PNG of [0-9]* x [0-9]* pixels is more than PNG allows" <<<"$err" ||
    bad "the PNG at scale 2 said '$err'"
[ -e big2.png ] && bad "a refused PNG was written"
ls ./*\$ >/dev/null 2>&1 && bad "a temporary file was left: $(ls ./*\$)"
exit "$fail"
