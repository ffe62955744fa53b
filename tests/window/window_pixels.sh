#!/usr/bin/env bash
# What really reaches the window: after each step the window's contents, as the X server
# holds them, must be the program's own picture (F12) scaled into the window. The window
# is sent only the rows that changed and nothing when none did, so a row it misses stays
# stale there while the picture the program writes is right: the pointer's trace, a menu
# closed, a dialog gone, an element placed, a resized window, and a simulation run that
# redraws much of the screen with the same pixels, then ends.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

# same_as_window WHAT: the window shows the program's picture. The picture is taken
# before and after the window's dump, and must not have changed in between.
same_as_window() {
    local before after verdict
    for _ in $(seq 5); do
        before=$(shot) || fail "$1: F12 wrote nothing"
        xwd -id "$WID" -silent >"$WORK/.window.xwd" || fail "$1: xwd could not dump the window"
        after=$(shot) || fail "$1: F12 wrote nothing"
        if cmp -s "$before" "$after"; then
            verdict=$("$PIXELS" window "$WORK/.window.xwd" "$before") ||
                fail "$1: the window is not the program's picture: $verdict"
            return 0
        fi
        sleep 0.5
    done
    fail "$1: the picture kept changing"
}

type_keys() { xdo type --delay 50 "$1"; sleep 0.2; }
key() { xdo key "$1"; sleep 0.3; }

command -v xwd >/dev/null || fail "xwd is missing (package x11-apps)"
start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"

sleep 1
same_as_window "the title screen"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
same_as_window "the main screen"

# The pointer a long way, then a pixel, then back up: each time both the rows it left
# and the rows it reached change.
move 450 200
same_as_window "the pointer at (450,200)"
move 451 201
same_as_window "the pointer at (451,201)"
move 300 60
same_as_window "the pointer at (300,60)"

# File, opened by a click on its title and closed by leaving it.
click 70 4
[ "$(pixels "$(shot)" pixel 145 68)" = 1 ] || fail "the File menu did not open"
same_as_window "the File menu open"
move 85 200
[ "$(pixels "$(shot)" count 58 10 148 71 1)" = 0 ] || fail "the File menu did not close"
same_as_window "the File menu closed"

# A limit switch, open at rest, into cell (0,0): its dialog, then the switch.
click 20 72
click 115 45
same_as_window "the limit switch's dialog"
key Return
move 400 200
same_as_window "the limit switch placed"

# A full redraw at a new size, the picture letterboxed left and right, then above and
# below; at 768x576 no window pixel's centre falls on a picture pixel's edge.
xdo windowmove "$WID" 0 0
xdo windowsize "$WID" 1000 576
sleep 0.7
same_as_window "the window at 1000x576"
xdo windowsize "$WID" 768 740
sleep 0.7
same_as_window "the window at 768x740"
move 450 200
same_as_window "the pointer at (450,200) in the 768x740 window"

# A lamp in cell (0,7) wired up to the switch, then a run: the switch closed by a
# click lights the lamp, and 'q' ends the run.
click 60 320 # More
click 60 320 # More: the loads
click 20 30
click 115 297
type_keys L1
key Return
click 60 320 # More: back to the first page
click 60 280 # the wiring tool
click 110 65
click 110 281
move 50 200
same_as_window "the lamp wired to the switch"
move 200 4
xdo mousedown 1
sleep 0.2
move 200 18
xdo mouseup 1
sleep 0.3
move 400 330
sleep 1
[ "$(pixels "$(shot)" count 168 11 300 55 1)" = 0 ] || fail "the Simulation menu did not close"
same_as_window "the run, the switch open"
click 115 45
move 400 330
sleep 1
[ "$(pixels "$(shot)" pixel 110 283)" = 2 ] || fail "the switch did not close: no run"
same_as_window "the run, the lamp lit"
type_keys q
sleep 0.5
[ "$(pixels "$(shot)" pixel 110 283)" = 15 ] || fail "the lamp still lit: the run did not end"
same_as_window "the run ended"
echo ok
