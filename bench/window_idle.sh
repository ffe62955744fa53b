#!/usr/bin/env bash
# The processor time an idle editor costs: talven in its window under a virtual X
# server, left at the main screen for 10 s, beside a plain C SDL program at rest
# (talven-sdl-idle) over the same 10 s. Goals: at most 0.1% of a core, as the plain
# program costs. Also how soon a key
# shows: F12 pressed after the idle spell, until its picture exists. Then a run of a
# settled circuit left for 10 s: its share of a core (goal: at most 10%), and how soon
# a click on its switch shows the lamp lit on the window (goal: 50 ms), read by
# talven-click-to-pixel (built beside the benchmarks), which presses the button and reads
# the lamp's pixel alone until it is lit.
#   bench/window_idle.sh [PATH/TO/talven]     (default: build/talven)
set -u
talven=$(realpath "${1:-build/talven}")
click_to_pixel=$(dirname "$talven")/bench/talven-click-to-pixel
sdl_idle=$(dirname "$talven")/bench/talven-sdl-idle
for tool in "$click_to_pixel" "$sdl_idle"; do
    [ -x "$tool" ] || { echo "no $tool: build the benchmarks"; exit 1; }
done
WORK=$(mktemp -d)
. "$(dirname "$0")/../tests/window/lib/session.sh"
. "$(dirname "$0")/../tests/window/lib/settled_run.sh"

start_display || { echo "no X server"; exit 1; }
start_talven "$talven" || { echo "no window titled Talven"; exit 1; }
xdo key space
wait_main_screen >/dev/null || { echo "the main screen never showed"; exit 1; }
xdo mousemove --window "$WID" 450 275
sleep 1

SDL_VIDEODRIVER=x11 "$sdl_idle" &
ANCHOR_PID=$!
sleep 1
# Nanoseconds on a processor, from the scheduler's count.
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
talven_before=$(cpu_ns "$TALVEN_PID") anchor_before=$(cpu_ns "$ANCHOR_PID")
sleep 10
talven_after=$(cpu_ns "$TALVEN_PID") anchor_after=$(cpu_ns "$ANCHOR_PID")
kill "$ANCHOR_PID"
wait "$ANCHOR_PID" 2>/dev/null
# Its window stood over talven's: the keys go to talven again.
xdo mousemove --window "$WID" 450 275
xdo windowfocus "$WID"
awk -v t=$((talven_after - talven_before)) -v a=$((anchor_after - anchor_before)) 'BEGIN {
    printf "idle 10 s at the main screen: %.3f%% of a core (goal 0.1%%); ", t / 1e8
    printf "a plain SDL program at rest beside it: %.3f%%", a / 1e8
    if (a) printf "; ratio %.1f", t / a
    printf "\n" }'

start=$(date +%s%N)
shot >/dev/null || { echo "F12 wrote nothing"; exit 1; }
end=$(date +%s%N)
# shot waits 0.2 s for the file to be complete; that is not the program's.
awk -v ns=$((end - start)) 'BEGIN { printf "F12 to its picture after idling: %.0f ms (xdotool included)\n", ns / 1e6 - 200 }'

start_settled_run
sleep 1
echo "a settled run for 10 s: $(cpu_share 10)% of a core (goal 10%)"
run_move 115 45 # over the switch
read -r ms readings < <("$click_to_pixel" "$WID" "$LAMP_X" "$LAMP_Y" "$LIT") ||
    { echo "the click never lit the lamp"; exit 1; }
echo "click on the switch to the lamp lit on the window: $ms ms, its pixel read" \
    "$readings times (goal 50 ms)"
