# shellcheck shell=bash
# settled_run.sh: a run of a settled circuit in a fresh 640x480 window, for the quiet
# run's test and the idle benchmark. Source it after session.sh, with the main screen up.
# At 640x480, picture pixel (x, y) is at window (x, y * 480 / 350 + 1).
LAMP_X=110 LAMP_Y=$((283 * 480 / 350 + 1)) # window pixel of the lamp in cell (0,7)
LIT=00AA00

run_move() { xdo mousemove --window "$WID" "$1" $(($2 * 480 / 350 + 1)); sleep "$SETTLE"; }
run_click() { run_move "$1" "$2"; xdo mousedown 1; sleep "$SETTLE"; xdo mouseup 1; sleep "$SETTLE"; }

# A limit switch, open at rest, in cell (0,0), wired to a lamp in cell (0,7); then a run,
# the pointer parked below the circuit.
start_settled_run() {
    run_click 20 72
    run_click 115 45
    xdo key Return; sleep 0.3
    run_click 60 320 # More
    run_click 60 320 # More: the loads
    run_click 20 30
    run_click 115 297
    xdo type --delay 50 L1; sleep 0.2
    xdo key Return; sleep 0.3
    run_click 60 320 # More: back to the first page
    run_click 60 280 # the wiring tool
    run_click 110 65
    run_click 110 281
    run_move 200 4 # Simulation, its first item
    xdo mousedown 1
    sleep 0.2
    run_move 200 18
    xdo mouseup 1
    run_move 400 330
    sleep 1
}

# The colour of window pixel (X, Y) as six hex digits, from a fresh dump.
window_pixel() {
    xwd -id "$WID" -silent >"$WORK/.window.xwd" || return 1
    python3 - "$WORK/.window.xwd" "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
f = struct.unpack(">25I", data[:100])
size, order, bpp, line, ncolors, masks = f[0], f[7], f[11], f[12], f[19], f[14:17]
at = size + 12 * ncolors + int(sys.argv[3]) * line + int(sys.argv[2]) * bpp // 8
v = int.from_bytes(data[at:at + bpp // 8], "little" if order == 0 else "big")
print("".join(f"{(v & m) >> ((m & -m).bit_length() - 1):02X}" for m in masks))
PY
}

# Presses the left button on the switch and prints the milliseconds until the window
# shows the lamp lit (xwd's own time included), or fails; the button is let go after.
click_to_lit() {
    local start end lit
    run_move 115 45
    xdo mousedown 1
    start=$(date +%s%N)
    for _ in $(seq 50); do
        lit=$(window_pixel "$LAMP_X" "$LAMP_Y") || return 1
        [ "$lit" = "$LIT" ] && break
    done
    end=$(date +%s%N)
    xdo mouseup 1
    [ "$lit" = "$LIT" ] || return 1
    echo $(((end - start) / 1000000))
}

ticks() { awk '{ print $14 + $15 }' "/proc/$TALVEN_PID/stat"; }
# cpu_share SECONDS: the percentage of one core the program takes over that long.
cpu_share() {
    local before after start end
    before=$(ticks) start=$(date +%s%N)
    sleep "$1"
    after=$(ticks) end=$(date +%s%N)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ns=$((end - start)) \
        'BEGIN { printf "%.1f", 100 * t / hz / (ns / 1e9) }'
}
