#!/usr/bin/env bash
# talven --check CHECK FILE: the circuit opens after the title screen and the check's
# report shows in its box; Ok closes it; F5 shows it again, and Enter closes it.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

examples=$(cd "$(dirname "$0")/../../examples" && pwd)
cp "$examples/dol.cir" "$examples/dol.ndt" "$examples/dol.check" "$WORK/"

# box PNG: the grey of the box's panel, the red of its title and the blue of its report row.
box() { pixels "$1" pixel 95 200 count 200 50 440 57 4 count 100 92 500 99 1 | tr '\n' ' '; }
box_shown() {
    local png grey red blue
    png=$(shot) || fail "F12 wrote nothing"
    read -r grey red blue < <(box "$png")
    [ "$grey" = 7 ] && [ "$red" -gt 100 ] && [ "$blue" -gt 200 ]
}

start_display || fail "no X server"
start_talven "$talven" --check dol.check dol.cir || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
move 600 330
sleep 0.3
box_shown || fail "the check's box did not show at the start: $(box "$(shot)")"
click 320 298
sleep 0.3
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 95 200)" = 0 ] || fail "Ok did not close the box"

xdo key F5
sleep 0.5
box_shown || fail "F5 did not show the box again"
xdo key Return
sleep 0.3
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 95 200)" = 0 ] || fail "Enter did not close the box"

xdo key ctrl+q
talven_wait 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Ctrl+Q"
exit 0
