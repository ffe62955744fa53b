#!/usr/bin/env bash
# talven FILE: after the title screen the circuit is opened and drawn, and the window's
# title names it. The path is longer than the Open dialog takes: it opens all the
# same, and the current directory stays where the program was started.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

dir="$WORK/circuits_in_a_directory_of_a_long_name"
mkdir "$dir"
cp "$(dirname "$0")/../replay/title_follows_file.files/"* "$dir/"

start_display || fail "no X server"
start_talven "$talven" "$dir/Dol.cir" || fail "no window titled Talven"
xdo key space
png=$(wait_main_screen) || fail "the main screen never showed"
for _ in $(seq 30); do
    [ "$(xdo getwindowname "$WID")" = "Dol.cir - Talven" ] && break
    sleep 0.2
done
title=$(xdo getwindowname "$WID")
[ "$title" = "Dol.cir - Talven" ] || fail "title '$title', expected 'Dol.cir - Talven'"
png=$(shot) || fail "F12 wrote nothing"
got=$(pixels "$png" pixel 110 35 pixel 110 290 pixel 460 35 | tr '\n' ' ')
[ "$got" = "15 15 0 " ] || fail "the circuit's contact and coil: got '$got', expected '15 15 0 '"
[ -s "$WORK/.stderr" ] && fail "something on standard error"
exit 0
