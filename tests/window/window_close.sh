#!/usr/bin/env bash
# A signal asks the program to close as the window's close button does: on the title
# screen it ends at once, on the main screen through Exit (nothing to save here).
# Either way the status is 0 and the exit listing is not written.
set -u
talven=$(realpath "$1")
WORK=$(mktemp -d)
. "$(dirname "$0")/lib/session.sh"

start_display || { echo "FAIL: no X server"; exit 1; }
fail=0
# signal, screen to send it on
for c in "TERM title" "INT title" "TERM main" "INT main"; do
    # shellcheck disable=SC2086 # the two words of the case
    set -- $c
    rm -f "$WORK"/talven-*.png
    start_talven "$talven" || { echo "FAIL: no window titled Talven"; exit 1; }
    if [ "$2" = main ]; then
        xdo key space
        wait_main_screen >/dev/null || { echo "FAIL $c: the main screen never showed"; fail=1; }
    else
        sleep 0.5
    fi
    kill -"$1" "$TALVEN_PID"
    talven_wait 10
    if [ "$STATUS" != 0 ]; then
        echo "FAIL $c: exit status $STATUS, expected 0"
        fail=1
        [ "$STATUS" = running ] && kill -KILL "$TALVEN_PID"
    elif grep -q "data_list" "$WORK/.stdout"; then
        echo "FAIL $c: the exit listing was written"
        fail=1
    fi
done
exit "$fail"
