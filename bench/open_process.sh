#!/usr/bin/env bash
# The whole program opening a circuit of a million elements and a million nodes (the
# files circuit_file_bench.cpp reads): talven-replay started, the title screen's key,
# the circuit opened from File, Open, its first view drawn, and the window closed;
# beside `cat` of both files, in turns, the files in the page cache. Goal: the
# whole-process Open within 6 times `cat`.
#   bench/open_process.sh [BUILD_DIR] [TURNS]     (default: build, 10)
set -u
build=$(realpath "${1:-build}")
turns=${2:-10}
replay=$build/talven-replay
[ -x "$replay" ] || { echo "no $replay: build the program"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

# 31,250 columns of 32 elements (31 contacts over a coil or a timer) and as many node
# columns of 32 nodes, each joined to its neighbour column.
python3 - <<'PY'
import struct
kinds = [0, 8, 1, 11, 7]  # NO, NC, on-delay NO, limit switch NC, push button NO
with open('bench.cir', 'wb') as f:
    f.write(bytes([3, ord('@'), ord('#'), ord('$')]) + bytes(9))
    out = bytearray()
    for x in range(31250):
        for y in range(32):
            load = y == 31
            kind = (16 if x % 2 else 23) if load else kinds[(x + y) % 5]
            out += bytes([2, ord('K'), ord('0') + x % 10, 0])
            out += struct.pack('<HHHBH', x, y, 0 if load else y + 1, kind, 30 if kind == 23 else 0)
    f.write(out)
with open('bench.ndt', 'wb') as f:
    out = bytearray()
    for x in range(1, 31251):
        for y in range(32):
            out += struct.pack('<HHHHH', x, y, x + 1 if x % 2 else x - 1, y, y)
    f.write(out)
PY
printf 'key Space\nopen bench\nwait 5\nclose\n' >open.replay
# Once, not timed: the circuit is on the screen (a box saying why it is not shows far
# fewer white pixels).
printf 'key Space\nopen bench\nwait 5\nexpect count 90 40 630 330 15 5000 224000\nclose\n' \
    >opened.replay

now() { date +%s%N; }
# Nanoseconds one command takes, its output dropped.
took() {
    local start
    start=$(now)
    "$@" >/dev/null 2>&1
    echo $(($(now) - start))
}
"$replay" opened.replay >/dev/null || { echo "talven-replay did not open the circuit"; exit 1; }
cat bench.cir bench.ndt >/dev/null
replay_ns=0 cat_ns=0
for _ in $(seq "$turns"); do
    cat_ns=$((cat_ns + $(took cat bench.cir bench.ndt)))
    replay_ns=$((replay_ns + $(took "$replay" open.replay)))
done
awk -v r="$replay_ns" -v c="$cat_ns" -v n="$turns" 'BEGIN {
    printf "cat of both files: %.1f ms\n", c / n / 1e6
    printf "talven-replay opening them: %.1f ms, ratio %.1f (goal 6)\n", r / n / 1e6, r / c }'
