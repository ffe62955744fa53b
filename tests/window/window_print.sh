#!/usr/bin/env bash
# Ctrl+P writes the circuit's drawing as NAME.pdf beside its file and Ctrl+T the last
# run's chart as NAME-chart.pdf, even while the run goes on; neither changes the screen
# or reaches the program as a key. With no run yet, Ctrl+T writes nothing.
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

xdo key ctrl+t
xdo key ctrl+p
wait_file "$WORK/circuits/dol.pdf" || fail "Ctrl+P wrote no circuits/dol.pdf"
pdfinfo "$WORK/circuits/dol.pdf" | grep -q '^Pages: *1$' || fail "dol.pdf is not one sheet"
[ -e "$WORK/circuits/dol-chart.pdf" ] && fail "Ctrl+T wrote a chart before any run"
sleep 0.3
after=$(shot) || fail "F12 wrote nothing"
cmp -s "$before" "$after" || fail "Ctrl+P changed the screen"

click 200 4  # Simulation, Simulation
click 200 20
move 30 200
sleep 0.5
xdo key ctrl+t
wait_file "$WORK/circuits/dol-chart.pdf" || fail "Ctrl+T wrote no chart during the run"
pdfinfo "$WORK/circuits/dol-chart.pdf" | grep -q '^Pages: *1$' || fail "the chart is not one page"
# The run took no key from Ctrl+T: it still goes on (F1's lead is live), and "q" ends it.
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 110 31)" = 2 ] || fail "the run is not going on after Ctrl+T"
xdo key q
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 110 31)" = 15 ] || fail "q did not end the run"
exit 0
