# session.sh: talven in its window under a virtual X server, driven with xdotool, for
# the window tests and the idle benchmark. Source it after setting WORK to an empty
# directory and talven to the program's path; the X server and the program end with the
# shell that sourced it.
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
    export DISPLAY=":$(cat "$WORK/.display")"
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

# Presses F12 and prints the name of the picture it wrote.
shot() {
    local before after
    before=$(ls "$WORK" | grep -c '^talven-[0-9]*\.png$')
    xdo key F12
    for _ in $(seq 50); do
        after=$(ls "$WORK" | grep -c '^talven-[0-9]*\.png$')
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$after" -gt "$before" ] || return 1
    sleep 0.2  # let the writer finish the file
    echo "$WORK/$(ls "$WORK" | grep '^talven-[0-9]*\.png$' | sort | tail -n 1)"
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
move() {
    local x y
    read -r x y < <(at "$1" "$2")
    xdo mousemove --window "$WID" "$x" "$y"
    sleep 0.3
}
click() {
    move "$1" "$2"
    xdo mousedown 1
    sleep 0.2
    xdo mouseup 1
    sleep 0.3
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
    STATUS=$?
    TALVEN_PID=
}
