# session.sh: talven in its window under a virtual X server, driven with xdotool, for
# the window tests and the idle benchmark. Source it after setting WORK to an empty
# directory and talven to the program's path; the X server and the program end with the
# shell that sourced it. Each session has an X server, and a display, of its own.
# shellcheck shell=bash
# shellcheck disable=SC2034 # LIB, and STATUS below, are for the scripts that source this
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The pixel reader (tools/talven_pixels.cpp) is built beside the program.
PIXELS=${TALVEN_PIXELS:-$(dirname "$talven")/talven-pixels}
XVFB_PID=
TALVEN_PID=
WID=

session_end() {
    # A signal only asks the program to close, which a dialog may hold up: then KILL.
    if [ -n "$TALVEN_PID" ]; then
        kill "$TALVEN_PID" 2>/dev/null
        for _ in $(seq 20); do
            kill -0 "$TALVEN_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$TALVEN_PID" 2>/dev/null
    fi
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap session_end EXIT

# xdotool, never waiting long for anything.
xdo() { timeout 10 xdotool "$@"; }

# fail WHY: the test ends with WHY and what the program wrote to stderr.
fail() {
    echo "FAIL: $*"
    echo "--- stderr"; cat "$WORK/.stderr" 2>/dev/null
    exit 1
}

# A 1024x768 screen: the window opens at 640x480 and shows the picture at scale 1.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/.display" 2>"$WORK/.xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/.display" ] && break
        sleep 0.1
    done
    [ -s "$WORK/.display" ] || return 1
    DISPLAY=":$(cat "$WORK/.display")"
    export DISPLAY
}

# start_talven TALVEN [ARG...]: starts the program in WORK, silent, and waits for its
# window (WID). Its recovery copies go to WORK/state/talven/recovery, not the user's.
start_talven() {
    (cd "$WORK" && XDG_STATE_HOME="$WORK/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        exec "$@" >"$WORK/.stdout" 2>"$WORK/.stderr") &
    TALVEN_PID=$!
    WID=$(timeout 20 xdotool search --sync --name '^Talven$' | head -n 1)
    [ -n "$WID" ] || return 1
    # No window manager: the window under the pointer, and the focused one, gets the keys.
    xdo mousemove --window "$WID" 10 10
    xdo windowfocus "$WID"
}

# The pictures F12 has written into WORK, one path a line, in the order of their numbers.
pictures() {
    local png
    for png in "$WORK"/talven-[0-9]*.png; do
        [ -e "$png" ] && echo "$png"
    done
}

# Whether the PNG file holds its last chunk, IEND: the writer has finished it.
png_whole() { [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]; }

# Presses F12 and prints the name of the picture it wrote, once it is whole.
shot() {
    local before after png
    before=$(pictures | wc -l)
    xdo key F12
    for _ in $(seq 250); do
        after=$(pictures | wc -l)
        if [ "$after" -gt "$before" ]; then
            png=$(pictures | tail -n 1)
            png_whole "$png" && break
        fi
        sleep 0.02
    done
    [ "$after" -gt "$before" ] && png_whole "$png" || return 1
    echo "$png"
}

# at X Y: the window position that maps back to picture pixel (X, Y) at the window's
# present size, the first of those that do.
at() {
    local WIDTH HEIGHT rw rh
    eval "$(xdo getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=')"
    if [ $((WIDTH * 3)) -gt $((HEIGHT * 4)) ]; then
        rh=$HEIGHT rw=$((HEIGHT * 4 / 3))
    else
        rw=$WIDTH rh=$((WIDTH * 3 / 4))
    fi
    echo $(((WIDTH - rw) / 2 + ($1 * rw + 639) / 640)) $(((HEIGHT - rh) / 2 + ($2 * rh + 349) / 350))
}
# The program takes in a pointer's move or button within a few milliseconds; each is
# given SETTLE seconds.
SETTLE=0.15
move() {
    local x y
    read -r x y < <(at "$1" "$2")
    xdo mousemove --window "$WID" "$x" "$y"
    sleep "$SETTLE"
}
click() {
    move "$1" "$2"
    xdo mousedown 1
    sleep "$SETTLE"
    xdo mouseup 1
    sleep "$SETTLE"
}
# pixels PNG QUERY...: the pixel reader's queries on a picture, one number a line.
pixels() { "$PIXELS" png "$@"; }

# Waits until the main screen shows (the green menu bar) and prints that picture's name.
wait_main_screen() {
    local png
    for _ in $(seq 30); do
        png=$(shot) || return 1
        if [ "$(pixels "$png" pixel 265 5)" = 2 ]; then
            echo "$png"
            return 0
        fi
        sleep 0.3
    done
    return 1
}

# Waits up to $1 seconds for the program to end and sets STATUS to its exit status, or
# to "running". Not in a command substitution: only this shell can collect the status.
talven_wait() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$TALVEN_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$TALVEN_PID" 2>/dev/null; then
        STATUS=running
        return
    fi
    wait "$TALVEN_PID"
    # shellcheck disable=SC2034 # for the scripts that source this
    STATUS=$?
    TALVEN_PID=
}
