#!/usr/bin/env bash
# Ctrl+P writes the circuit's drawing as NAME.pdf beside its file and Ctrl+T the last
# run's chart as NAME-chart.pdf, even while the run goes on; neither reaches the program
# as a key, and the program's message box says what each did once the main screen has
# control. With no run yet, Ctrl+T writes nothing.
set -u
talven=$(realpath "$1")
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"
mkdir "$WORK/circuits"
cp "$examples/dol.cir" "$examples/dol.ndt" "$WORK/circuits/"

# wait_file PATH: up to five seconds for PATH to appear.
wait_file() {
    for _ in $(seq 50); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

start_display || fail "no X server"
start_talven "$talven" circuits/dol.cir || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
move 30 200
sleep 0.5
before=$(shot) || fail "F12 wrote nothing"

# box_shown PNG: the program's message box stands over the middle of the screen.
box_shown() { [ "$(pixels "$1" pixel 260 120)" = 7 ] && [ "$(pixels "$1" pixel 250 125)" = 1 ]; }
# wait_box: up to three seconds for the message box.
wait_box() {
    local png
    for _ in $(seq 30); do
        png=$(shot) || return 1
        box_shown "$png" && return 0
        sleep 0.1
    done
    return 1
}

xdo key ctrl+p
wait_file "$WORK/circuits/dol.pdf" || fail "Ctrl+P wrote no circuits/dol.pdf"
pdfinfo "$WORK/circuits/dol.pdf" | grep -q '^Pages: *2$' || fail "dol.pdf is not a sheet and its device list"
wait_box || fail "Ctrl+P said nothing"
xdo key Return
sleep 0.5
after=$(shot) || fail "F12 wrote nothing"
cmp -s "$before" "$after" || fail "the screen is not as it was once the message is answered"

xdo key ctrl+t
wait_box || fail "Ctrl+T before any run said nothing"
xdo key Return
[ -e "$WORK/circuits/dol-chart.pdf" ] && fail "Ctrl+T wrote a chart before any run"
sleep 0.3

click 200 4  # Simulation, Simulation
click 200 20
move 30 200
sleep 0.5
xdo key ctrl+t
wait_file "$WORK/circuits/dol-chart.pdf" || fail "Ctrl+T wrote no chart during the run"
pdfinfo "$WORK/circuits/dol-chart.pdf" | grep -q '^Pages: *1$' || fail "the chart is not one page"
# The run took no key from Ctrl+T: it still goes on (F1's lead is live), and "q" ends it;
# then the program says what Ctrl+T did.
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 110 31)" = 2 ] || fail "the run is not going on after Ctrl+T"
box_shown "$png" && fail "the message box stood over the run"
xdo key q
wait_box || fail "Ctrl+T's message did not follow the run"
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 110 31)" = 15 ] || fail "q did not end the run"
xdo key Return
exit 0
