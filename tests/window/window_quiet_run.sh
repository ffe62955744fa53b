#!/usr/bin/env bash
# A run of a settled circuit (a switch, open, wired to a lamp) is paced: over 3 s it
# costs the process well under a core. A click on the switch during it still shows the
# lamp lit on the window at once (here within 500 ms, xwd's own time included; the idle
# benchmark measures it), and 'q' still ends the run.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

# The window starts at 640x480: picture pixel (x, y) is at window (x, y * 480 / 350).
move() { xdo mousemove --window "$WID" "$1" $(($2 * 480 / 350 + 1)); sleep 0.3; }
click() { move "$1" "$2"; xdo mousedown 1; sleep 0.2; xdo mouseup 1; sleep 0.3; }
key() { xdo key "$1"; sleep 0.3; }
# The colour of window pixel (X, Y) as six hex digits, read from a fresh dump.
window_pixel() {
    xwd -id "$WID" -silent >"$WORK/.window.xwd" || return 1
    python3 - "$WORK/.window.xwd" "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
f = struct.unpack(">25I", data[:100])
size, order, bpp, line, ncolors = f[0], f[7], f[11], f[12], f[19]
masks = f[14:17]
at = size + 12 * ncolors + int(sys.argv[3]) * line + int(sys.argv[2]) * bpp // 8
v = int.from_bytes(data[at:at + bpp // 8], "little" if order == 0 else "big")
out = []
for m in masks:
    s = (m & -m).bit_length() - 1
    out.append((v & m) >> s)
print("".join(f"{c:02X}" for c in out))
PY
}

command -v xwd >/dev/null || fail "xwd is missing (package x11-apps)"
start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"

click 20 72  # a limit switch, open at rest, into cell (0,0)
click 115 45
key Return
click 60 320 # More
click 60 320 # More: the loads
click 20 30  # a lamp into cell (0,7)
click 115 297
xdo type --delay 50 L1
key Return
click 60 320 # More: back to the first page
click 60 280 # the wiring tool
click 110 65
click 110 281
move 200 4   # Simulation, its first item
xdo mousedown 1
sleep 0.2
move 200 18
xdo mouseup 1
move 400 330
sleep 1

[ "$(pixels "$(shot)" pixel 110 283)" = 15 ] || fail "no run of the circuit with the lamp off"
sleep 1
ticks() { awk '{ print $14 + $15 }' "/proc/$TALVEN_PID/stat"; }
before=$(ticks) start=$(date +%s%N)
sleep 3
after=$(ticks) end=$(date +%s%N)
share=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ns=$((end - start)) \
    'BEGIN { printf "%d", 100 * t / hz / (ns / 1e9) }')
[ "$share" -lt 25 ] || fail "the settled run took $share% of a core"

lit=$(window_pixel 110 $((283 * 480 / 350 + 1))) || fail "xwd could not dump the window"
[ "$lit" != 00AA00 ] || fail "the lamp is lit before the click"
move 115 45
xdo mousedown 1
start=$(date +%s%N)
for _ in $(seq 50); do
    lit=$(window_pixel 110 $((283 * 480 / 350 + 1))) || fail "xwd could not dump the window"
    [ "$lit" = 00AA00 ] && break
done
end=$(date +%s%N)
xdo mouseup 1
[ "$lit" = 00AA00 ] || fail "the click on the switch never lit the lamp on the window ($lit)"
ms=$(((end - start) / 1000000))
[ "$ms" -lt 500 ] || fail "the lamp showed lit $ms ms after the click"
move 400 330
xdo type q
sleep 0.5
[ "$(pixels "$(shot)" pixel 110 283)" = 15 ] || fail "the lamp still lit: the run did not end"
echo "settled run: $share% of a core; the click shown in $ms ms"
echo ok
