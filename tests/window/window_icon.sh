#!/usr/bin/env bash
# The window carries the program's icon: the coil of the main screen's palette, as the
# desktop entry's icon draws it, handed to the window manager at 64x64.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

command -v xprop >/dev/null || fail "xprop is missing (package x11-utils)"
start_display || fail "no X server"
start_talven "$talven" || fail "no window titled Talven"
xdo key space
png=$(wait_main_screen) || fail "the main screen never showed"
verdict=$(xprop -id "$WID" -notype 32c _NET_WM_ICON | "$PIXELS" icon "$png") ||
    fail "the window's icon is not the coil: $verdict"
echo ok
