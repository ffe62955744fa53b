#!/usr/bin/env bash
# With no display the graphics mode cannot start: the program says so on the terminal,
# tells why on standard error after those lines, takes the end of standard input as the
# Escape it waits for, and ends with status 1.
set -u
talven=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

DISPLAY='' WAYLAND_DISPLAY='' SDL_VIDEODRIVER='' SDL_AUDIODRIVER=dummy \
    timeout -k 2 20 "$talven" </dev/null >stdout 2>stderr
status=$?
fail=0
[ "$status" = 1 ] || { echo "exit status $status, expected 1"; fail=1; }
for line in " Υπάρχει πρόβλημα με την συσκευή γραφικών" \
            "           ESC για συνέχεια" \
            "BGI Error: Graphics not initialized (use InitGraph)"; do
    grep -qxF -- "$line" <(tr -d '\r' <stdout) || { echo "missing line: '$line'"; fail=1; }
done
why="talven: no display: DISPLAY and WAYLAND_DISPLAY are unset; talven-replay runs the program without one"
grep -qxF -- "$why" stderr || { echo "missing on stderr: '$why'"; fail=1; }
if [ "$fail" != 0 ]; then
    echo "--- stdout"; cat -v stdout; echo "--- stderr"; cat stderr
fi
exit "$fail"
