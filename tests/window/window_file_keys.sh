#!/usr/bin/env bash
# The usual keys: Ctrl+S, Ctrl+O, Ctrl+N and Ctrl+Q run File, Save, Open, New and Exit
# once control is back in the main loop, and put nothing into a field open meanwhile;
# with Shift they are no command, and held they do not repeat;
# F1 hands the guide to the desktop's browser (xdg-open, here a stub that writes down
# what it was given).
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

mkdir "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >>"$WORK/.xdg-open"
STUB
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# icon_pixels PNG: the white pixels of the icon in cell (0, 0).
icon_pixels() { pixels "$1" count 95 33 125 62 15; }
# box PNG: the light grey of a name frame, and the red of its title, "Save File" or
# "Open File".
box() { pixels "$1" count 205 103 495 125 7 count 285 108 390 118 4 | tr '\n' ' '; }
title_is() {
    for _ in $(seq 30); do
        [ "$(xdo getwindowname "$WID")" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"

# Ctrl+S while the name field is open: the field gets nothing and the Save box waits
# until control is back in the main loop.
click 20 30
click 110 45
xdo key ctrl+s
sleep 0.3
xdo type --delay 50 k1
xdo key Return
sleep 0.3
move 30 200
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
read -r grey red < <(box "$png")
{ [ "$grey" -gt 3000 ] && [ "$red" -gt 20 ]; } || fail "Ctrl+S did not open the Save box ($grey grey, $red red)"
xdo type --delay 50 keys
xdo key Return
title_is "keys.cir - Talven" || fail "the Save did not name the window: '$(xdo getwindowname "$WID")'"
grep -q K1 "$WORK/keys.cir" || fail "the contact is not saved as K1: Ctrl+S reached the field"

# With Shift held they are none of the File commands: nothing opens, nothing clears, and
# the program goes on.
move 30 200
sleep 0.3
before=$(shot) || fail "F12 wrote nothing"
for k in s o n q; do
    xdo key "ctrl+shift+$k"
    sleep 0.5
    kill -0 "$TALVEN_PID" 2>/dev/null || fail "Ctrl+Shift+${k^^} ended the program"
    png=$(shot) || fail "F12 wrote nothing"
    cmp -s "$before" "$png" || fail "Ctrl+Shift+${k^^} changed the screen"
done

# A held Ctrl+S is one Save: once its box is cancelled, no other follows.
xdo keydown ctrl+s
sleep 1.5
xdo keyup ctrl+s
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
read -r grey red < <(box "$png")
[ "$grey" -gt 3000 ] || fail "the held Ctrl+S opened no Save box"
xdo key Escape
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
cmp -s "$before" "$png" || fail "a held Ctrl+S saved more than once"

# Ctrl+N on a saved circuit clears it without a question.
xdo key ctrl+n
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png")" = 0 ] || fail "Ctrl+N did not clear the drawing"

# Ctrl+O opens it again.
xdo key ctrl+o
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
read -r grey red < <(box "$png")
{ [ "$grey" -gt 3000 ] && [ "$red" -gt 20 ]; } || fail "Ctrl+O did not open the Open box"
xdo type --delay 50 keys
xdo key Return
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(icon_pixels "$png")" -gt 0 ] || fail "the circuit Ctrl+O opened is not drawn"

# F1: the guide, docs/guide.md as HTML.
xdo key F1
for _ in $(seq 30); do
    [ -s "$WORK/.xdg-open" ] && break
    sleep 0.1
done
[ -s "$WORK/.xdg-open" ] || fail "F1 did not run xdg-open"
guide=$(head -n 1 "$WORK/.xdg-open")
[ "$(wc -l <"$WORK/.xdg-open")" = 1 ] || fail "F1 ran xdg-open more than once"
grep -q '<h1 id="talven-the-guide">Talven: the guide</h1>' "$guide" 2>/dev/null ||
    fail "xdg-open was given '$guide', which is not the guide"

# Ctrl+Q after an edit asks first; No ends the program as File, Exit does.
click 20 30
click 180 45
xdo type --delay 50 k2
xdo key Return
sleep 0.3
xdo key ctrl+q
move 30 200
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" count 255 103 495 125 7)" -gt 1000 ] || fail "Ctrl+Q did not ask about the changes"
click 425 136
talven_wait 10
[ "$STATUS" = 0 ] || fail "Ctrl+Q and No: status $STATUS"
grep -q "Thanks for using Talven." "$WORK/.stdout" || fail "Ctrl+Q did not end as File, Exit"
exit 0
