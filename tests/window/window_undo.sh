#!/usr/bin/env bash
# Ctrl+Z and Ctrl+Y reach the program as undo and redo, never as keys: typed while a
# name field is open, Ctrl+Z puts nothing into the field and is refused, never kept for
# later; typed over the drawing it takes the element just placed away at once, and
# Ctrl+Y brings it back with its name as typed.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

# name_pixels PNG C: the white pixels of the name of the element in cell (C, 0).
name_pixels() { pixels "$1" count $((133 + 70 * $2)) 35 $((158 + 70 * $2)) 55 15; }
# icon_pixels PNG C: the white pixels of the icon in cell (C, 0).
icon_pixels() { pixels "$1" count $((95 + 70 * $2)) 33 $((125 + 70 * $2)) 62 15; }

start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"

# A contact named K1 in cell (1, 0), the plain way, to compare names with.
click 20 30
click 180 45
xdo type --delay 50 k1
xdo key Return
sleep 0.3
# Another in cell (0, 0), with Ctrl+Z typed while its name field is open.
click 110 45
xdo key ctrl+z
sleep 0.3
xdo type --delay 50 k1
xdo key Return
sleep 0.3
move 30 200 # over the palette, out of the drawing area: control is back in the main loop
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png" 0)" -gt 0 ] || fail "the undo refused in the field was kept for later"
xdo key ctrl+z
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png" 0)" = 0 ] || fail "Ctrl+Z did not take the element away"
[ "$(icon_pixels "$png" 1)" -gt 0 ] || fail "the undo took more than one edit"

xdo key ctrl+y
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png" 0)" -gt 0 ] || fail "Ctrl+Y did not bring the element back"
[ "$(name_pixels "$png" 0)" = "$(name_pixels "$png" 1)" ] ||
    fail "the name is not K1 as typed: Ctrl+Z reached the field"
xdo key ctrl+z
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png" 0)" = 0 ] || fail "Ctrl+Z did not take the element away again"
xdo key ctrl+shift+z
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png" 0)" -gt 0 ] || fail "Ctrl+Shift+Z did not redo"
exit 0
