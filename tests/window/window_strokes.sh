#!/usr/bin/env bash
# At a window size that is no whole multiple of the picture's (1000x700: 1.46 window
# pixels a picture pixel across, 2 down), every thin line of the main screen is drawn
# as wide as every other, across the whole picture; scaling by nearest neighbour alone
# would draw some one window pixel wide and some two.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

command -v xwd >/dev/null || fail "xwd is missing (package x11-apps)"
start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
wait_main_screen >/dev/null || fail "the main screen never showed"
xdo windowmove "$WID" 0 0
xdo windowsize "$WID" 1000 700
xdo mousemove --window "$WID" 999 699
sleep 0.7
for _ in $(seq 5); do
    before=$(shot) || fail "F12 wrote nothing"
    xwd -id "$WID" -silent >"$WORK/.window.xwd" || fail "xwd could not dump the window"
    after=$(shot) || fail "F12 wrote nothing"
    if cmp -s "$before" "$after"; then
        verdict=$("$PIXELS" strokes "$WORK/.window.xwd" "$before") ||
            fail "strokes of uneven width: $verdict"
        echo "$verdict"
        echo ok
        exit 0
    fi
    sleep 0.5
done
fail "the picture kept changing"
