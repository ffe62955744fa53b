#!/usr/bin/env bash
# A run of a settled circuit (a switch, open, wired to a lamp) is paced: over 3 s it
# costs the process well under a core. A click on the switch during it still shows the
# lamp lit on the window at once (here within 500 ms, xwd's own time included; the idle
# benchmark measures it), and 'q' still ends the run.
# Runs alone: it measures the run's share of a core and how soon a click shows.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"
. "$(dirname "$0")/lib/settled_run.sh"

command -v xwd >/dev/null || fail "xwd is missing (package x11-apps)"
start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
start_settled_run
[ "$(pixels "$(shot)" pixel 110 283)" = 15 ] || fail "no run of the circuit with the lamp off"
sleep 1

share=$(cpu_share 3)
limit=$((25 * ${TALVEN_CPU_FACTOR:-1}))
awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s < l) }' ||
    fail "the settled run took $share% of a core (limit $limit%)"
lit=$(window_pixel "$LAMP_X" "$LAMP_Y") || fail "xwd could not dump the window"
[ "$lit" != "$LIT" ] || fail "the lamp is lit before the click"
ms=$(click_to_lit) || fail "the click on the switch never lit the lamp on the window"
[ "$ms" -lt 500 ] || fail "the lamp showed lit $ms ms after the click"
run_move 400 330
xdo type q
sleep 0.5
[ "$(pixels "$(shot)" pixel 110 283)" = 15 ] || fail "the lamp still lit: the run did not end"
echo "settled run: $share% of a core; the click shown in $ms ms"
echo ok
