#!/usr/bin/env bash
# SIGTERM, as a logout sends it, with a box open and a drawing unsaved: the window ends
# within a second, without a question, and the next start offers the drawing back.
# SIGTERM after a SIGINT, whose Exit question is up, ends it as well, the copy kept.
# Runs alone: the window must end within a second of the signal.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"
copy="$WORK/state/talven/recovery/copy.inf"

start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
click 20 30                     # palette: contact
click 110 45                    # cell (0,0)
xdo type k1
xdo key Return
sleep 0.3
move 10 4                       # About: pressed on the menu title, let go on its item
xdo mousedown 1
move 30 22
xdo mouseup 1
move 600 300
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 230 110)" = 7 ] || fail "the About box did not open"

kill -TERM "$TALVEN_PID"
talven_wait 1
[ "$STATUS" = running ] && fail "the program still runs a second after SIGTERM"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after SIGTERM"
[ -e "$copy" ] || fail "no recovery copy after SIGTERM"
grep -q "Thanks" "$WORK/.stdout" && fail "Exit ran: the signal was answered as a close"

start_talven "$talven" || fail "no window titled Talven the second time"
xdo key space
sleep 1
move 600 300
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 255 145)" = 7 ] || fail "the start did not ask to recover"
click 325 136                   # Yes
for _ in $(seq 30); do
    [ "$(xdo getwindowname "$WID")" = "*Talven" ] && break
    sleep 0.2
done
title=$(xdo getwindowname "$WID")
[ "$title" = "*Talven" ] || fail "title '$title' after Yes, expected '*Talven'"
move 600 300
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 110 35)" = 15 ] || fail "the recovered contact is not drawn"

kill -INT "$TALVEN_PID"
sleep 0.5
png=$(shot) || fail "F12 wrote nothing"
[ "$(pixels "$png" pixel 255 145)" = 7 ] || fail "SIGINT did not ask Exit's question"
kill -TERM "$TALVEN_PID"
talven_wait 1
[ "$STATUS" = running ] && fail "the program still runs a second after SIGTERM at the question"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after SIGTERM at the question"
[ -e "$copy" ] || fail "no recovery copy after SIGTERM at the question"
exit 0
