#!/usr/bin/env bash
# The program in its window under a virtual X server: a key leaves the title screen,
# the pointer follows the host mouse (letterboxed, clamped at the edge, in full screen
# too), a click picks a palette tool, F12 writes what is shown, and both buttons end
# the program.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

# expect PNG QUERY... WANT...: the queries' answers, one a line, must equal WANT.
expect() {
    local png=$1 want=$2 why=$3 got
    shift 3
    got=$(pixels "$png" "$@" | tr '\n' ' ')
    [ "$got" = "$want " ] || fail "$why: got '$got', expected '$want'"
}
# at_least PNG X1 Y1 X2 Y2 C MIN: at least MIN pixels of colour C in the rectangle.
at_least() {
    local n
    n=$(pixels "$1" count "$2" "$3" "$4" "$5" "$6")
    [ "$n" -ge "$7" ] || fail "$8: $n pixels of colour $6 in ($2,$3)-($4,$5), expected $7 or more"
}

start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"

xdo key space
png=$(wait_main_screen) || fail "the main screen never showed"
expect "$png" "2 2 11 11" "menu bar green, light cyan rule" pixel 265 5 pixel 500 5 pixel 300 10 pixel 500 10

# The 640x480 window shows the picture 1:1 across, 480/350 down.
xdo mousemove --window "$WID" 450 275
png=$(shot) || fail "F12 wrote nothing"
expect "$png" 15 "arrow tip at (450,200)" pixel 450 200
at_least "$png" 450 200 459 204 15 10 "the arrow at (450,200)"
expect "$png" 0 "nothing left at the reset position" count 320 175 329 179 15

# Alt+Enter: full screen on the 1024x768 screen, 1.6 across and 768/350 down; again: back.
xdo key alt+Return
sleep 0.5
xdo mousemove --window "$WID" 512 400
png=$(shot) || fail "F12 wrote nothing"
expect "$png" 15 "arrow tip at (320,182) in full screen" pixel 320 182
at_least "$png" 320 182 329 186 15 10 "the arrow at (320,182) in full screen"
xdo key alt+Return
sleep 0.5

# A wider window: the picture stands centred, 180 px of black either side.
xdo windowsize "$WID" 1000 480
sleep 0.5
xdo mousemove --window "$WID" 380 275
png=$(shot) || fail "F12 wrote nothing"
at_least "$png" 200 200 209 204 15 10 "the arrow at (200,200) in the wide window"
expect "$png" 0 "the arrow gone from (450,200)" count 450 200 459 204 15
xdo mousemove --window "$WID" 950 275
png=$(shot) || fail "F12 wrote nothing"
at_least "$png" 627 200 636 204 15 10 "the arrow held at the right edge (627,200)"

# A click on the coil cell (row 6, left) shows the coil in the tool box.
xdo mousemove --window "$WID" $((180 + 20)) $((285 * 480 / 350 + 1))
xdo mousedown 1
sleep 0.2
xdo mouseup 1
sleep 0.3
png=$(shot) || fail "F12 wrote nothing"
at_least "$png" 1 305 39 348 15 20 "the coil in the tool box after the click"

# Both buttons end the main loop (right first: the left alone would click the palette);
# the exit listing then waits for Enter once.
xdo mousedown 3
sleep 0.2
xdo mousedown 1
sleep 0.5
xdo mouseup 1 mouseup 3
for _ in 1 2 3; do
    xdo key Return
    sleep 0.3
done
talven_wait 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
grep -q "data_list=nil" "$WORK/.stdout" || fail "no exit listing on standard output"
grep -q "Node_list=nil" "$WORK/.stdout" || fail "the listing did not finish"
[ -f "$WORK/talven-0001.png" ] || fail "pictures are not numbered from talven-0001.png"
echo ok
