#!/usr/bin/env bash
# The recovery copy across runs of talven-replay --recovery rc: a program killed or
# signalled leaves its unsaved drawing, and the next start offers it.
#   recovery.sh TALVEN_REPLAY CASE
# CASE: kill_yes, before_run, kill_no, named, file_waits, clean_ends, save_question,
# signal_box, two_programs, none_unasked.
set -u
replay=$(realpath "$1")
case=$2
work=$(mktemp -d)
PID=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
fail=0
say() { echo "FAIL $case: $*"; fail=1; }

# ---- script pieces -------------------------------------------------------------------
# A contact K1 and a timer T1 of 300 s on the loads' row, and a wire between columns;
# the pointer is left in the drawing area, where the wiring mode has control.
draw() {
    cat <<'EOF'
key Space
click 20 30
click 180 45
type k1
key Enter
click 60 320
click 20 160
click 180 295
type t1
key Enter
type 300
key Enter
click 60 320
click 60 320
click 60 280
click 110 80
click 250 80
move 600 300
EOF
}
idle() { printf 'advance 2\nwait 20\n'; }            # a second and more, nothing changing
forever() { echo 'wait 999999999'; }                # until the test ends the program
save_as() { printf 'move 70 4\npress left\nmove 70 42\nrelease\ntype %s\nkey Enter\n' "$1"; }
file_exit() { printf 'move 70 4\npress left\nmove 70 54\nrelease\n'; }
about_box() { printf 'move 10 4\npress left\nmove 30 22\nrelease\nmove 600 300\n'; }
# The start's question, with its own text in red on Exit's box.
asked() {
    printf 'key Space\nwait 20\nmove 600 300\nexpect pixel 255 145 7\n'
    printf 'expect count 260 110 484 117 4 150 900\nexpect pixel 315 136 1\nexpect pixel 415 136 1\n'
}
not_asked() { printf 'key Space\nwait 20\nmove 600 300\nexpect pixel 255 145 0\n'; }
yes() { printf 'click 325 136\nmove 600 300\n'; }
no() { printf 'click 425 136\nmove 600 300\n'; }

# ---- running ---------------------------------------------------------------------------
run() { # NAME [STATUS]: NAME.replay to its end, with the status it must give (0)
    "$replay" --recovery rc --out . "$1.replay" >"$1.out" 2>"$1.err"
    local status=$?
    [ "$status" = "${2:-0}" ] || { say "$1: status $status, expected ${2:-0}"; cat "$1.err"; }
}
start() { # NAME: in the background, as PID
    "$replay" --recovery rc --out . "$1.replay" >"$1.out" 2>"$1.err" &
    PID=$!
}
wait_for() { # FILE: up to 20 s
    for _ in $(seq 200); do
        [ -e "$1" ] && return 0
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$1" ]
}
kill_now() { # SIGNAL
    kill -"$1" "$PID"
    wait "$PID" 2>/dev/null
    PID=
}
no_copy() { # WHEN
    local f left=
    for f in rc/*; do
        [ -e "$f" ] && [ "$f" != rc/lock ] && left="$left ${f#rc/}"
    done
    [ -z "$left" ] || say "$1: the folder still holds$left"
}
# The drawing saved straight away, without any copy: the bytes a recovered one must have.
reference() {
    mkdir ref
    { draw; save_as drawn; file_exit; } >ref/ref.replay
    (cd ref && "$replay" ref.replay >/dev/null 2>&1) || say "the reference did not save"
}
same_as_drawn() { # WHEN: drawn.cir and drawn.ndt hold the reference's bytes
    for f in drawn.cir drawn.ndt; do
        cmp -s "$f" "ref/$f" || say "$1: $f is not the drawn circuit"
    done
}
killed_while_idle() { # a drawing left by a program killed once it had idled
    { draw; idle; forever; } >a.replay
    start a
    wait_for rc/copy.inf || say "no copy was written while the program idled"
    kill_now KILL
}

# ---- cases ---------------------------------------------------------------------------
case $case in
kill_yes) # Yes gives back exactly the drawing, unsaved; once saved, no copy is left
    reference
    killed_while_idle
    { asked; yes; echo 'expect title *Talven'; save_as drawn; file_exit; } >b.replay
    run b
    same_as_drawn "after Yes"
    no_copy "after the Save"
    ;;
before_run) # a run, which may go on long with no pass of the main loop, is copied first
    reference
    { draw; printf 'move 200 4\npress left\nmove 200 18\nrelease\n'; forever; } >a.replay
    start a
    wait_for rc/copy.inf || say "no copy was written before the run"
    kill_now KILL
    { asked; yes; save_as drawn; file_exit; } >b.replay
    run b
    same_as_drawn "after a kill in the run"
    ;;
kill_no) # No removes the copy: the drawing area stays empty, the next start asks nothing
    killed_while_idle
    { asked; no; echo 'expect title Talven'; echo 'expect count 100 35 580 290 15 0 0'
      file_exit; } >b.replay
    run b
    no_copy "after No"
    { not_asked; file_exit; } >c.replay
    run c
    ;;
named) # a circuit opened from its file comes back named as it was
    reference
    cp ref/drawn.cir ref/drawn.ndt .
    { echo 'key Space'; echo 'open drawn'; echo 'expect title drawn.cir - Talven'
      printf 'click 20 30\nclick 320 45\ntype k2\nkey Enter\nmove 600 300\n'; idle; forever
    } >a.replay
    start a
    wait_for rc/copy.inf || say "no copy was written while the program idled"
    kill_now KILL
    { asked; yes; echo 'expect title *drawn.cir - Talven'; file_exit; no; } >b.replay
    run b
    ;;
file_waits) # a circuit to open from outside (as talven FILE gives it) waits for the answer
    reference
    for answer in yes no; do
        rm -rf rc
        killed_while_idle
        # Dropped at the title: an open request that waits, as the command line's does.
        { echo "drop $work/ref/drawn.cir"; asked; $answer; } >"$answer.replay"
        if [ $answer = yes ]; then
            echo 'expect title *Talven' >>"$answer.replay"
            save_as drawn >>"$answer.replay"
        else
            echo 'expect title drawn.cir - Talven' >>"$answer.replay"
        fi
        file_exit >>"$answer.replay"
        run "$answer"
    done
    ;;
clean_ends) # File Exit, both buttons and a close answered each remove the copy
    for end in exit buttons close; do
        rm -rf rc
        case $end in
        exit) ending=$(file_exit; no) ;;
        buttons) ending=$(printf 'move 600 5\npress both\nrelease\n'; no
                          echo 'key Enter'; echo 'key Enter'; echo 'key Enter') ;;
        close) ending=$(printf 'move 600 5\nclose\nwait 20\n'; no) ;;
        esac
        # Three seconds or so between the copy and the end, to see the copy there.
        { draw; idle; echo 'wait 60000000'; echo "$ending"; } >"$end.replay"
        start "$end"
        wait_for rc/copy.inf || say "$end: no copy was written while the program idled"
        wait "$PID"
        status=$?
        PID=
        [ "$status" = 0 ] || { say "$end: status $status"; cat "$end.err"; }
        no_copy "after the end by $end"
    done
    ;;
save_question) # Yes then Cancel, or a Save that fails, keeps the drawing and its copy
    reference
    for end in exit close new open; do
        for answer in cancel fail no; do
            [ $end = open ] && [ $answer = no ] && continue # opens the reference
            rm -rf rc
            run=$end-$answer
            case $end in
            exit) ending=$(file_exit) ;;
            close) ending=$(printf 'move 600 5\nclose\nwait 20\nmove 600 300\n') ;;
            new) ending=$(printf 'move 70 4\npress left\nmove 70 30\nrelease\nmove 600 300\n') ;;
            open) ending=$(printf 'open ref\\drawn\nmove 600 300\n') ;; # New is its clear step
            esac
            case $answer in
            cancel) answered=$(yes; echo 'click 420 160') ;;
            fail) answered=$(yes; printf 'type nodir\\x\nkey Enter\nwait 20\n'
                             echo 'expect pixel 260 140 7'; echo 'key Enter') ;;
            no) answered=$(no) ;;
            esac
            { draw; idle; echo "$ending"; echo 'expect pixel 255 145 7'; echo "$answered"
              echo 'move 600 300'
              if [ $answer = no ]; then
                  # New goes on with an empty drawing and nothing unsaved.
                  echo 'expect count 100 35 580 290 15 0 0'; idle; file_exit
              else
                  echo 'expect count 250 100 500 150 7 0 0' # the boxes are gone
                  echo 'expect pixel 200 101 15'            # the wire, drawn again
                  echo 'expect title *Talven'; idle; echo 'shot back.png'; forever
              fi
            } >"$run.replay"
            start "$run"
            if [ $answer = no ]; then
                wait "$PID"
                status=$?
                PID=
                [ "$status" = 0 ] || { say "$run: status $status"; cat "$run.err"; }
                no_copy "$run"
                continue
            fi
            wait_for back.png || { say "$run: the drawing did not come back"; cat "$run.err"; }
            kill_now KILL
            rm -f back.png
            [ -e rc/copy.inf ] || say "$run: the copy is gone"
            { asked; yes; save_as drawn; file_exit; } >"$run-b.replay"
            run "$run-b"
            same_as_drawn "$run"
            rm -f drawn.cir drawn.ndt
        done
    done
    ;;
signal_box) # SIGTERM, SIGHUP or SIGINT with a box open ends the program at once, keeping the copy
    reference
    for sig in TERM HUP INT; do
        rm -rf rc box.png drawn.cir drawn.ndt
        { draw; about_box; echo 'expect pixel 230 110 7'; echo 'shot box.png'; forever
        } >"$sig.replay"
        start "$sig"
        wait_for box.png || say "$sig: the About box never opened"
        kill -"$sig" "$PID"
        for _ in $(seq 10); do
            kill -0 "$PID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$PID" 2>/dev/null; then
            say "SIG$sig: the program still runs a second later"
            kill_now KILL
            continue
        fi
        wait "$PID"
        status=$?
        PID=
        [ "$status" = 0 ] || say "SIG$sig: status $status"
        { asked; yes; save_as drawn; file_exit; } >"$sig-b.replay"
        run "$sig-b"
        same_as_drawn "SIG$sig"
    done
    ;;
two_programs) # a second program keeps no copy of its own over the first one's
    reference
    { draw; idle; forever; } >a.replay
    start a
    wait_for rc/copy.inf || say "no copy was written while the program idled"
    { not_asked; printf 'click 20 30\nclick 320 45\ntype k2\nkey Enter\nmove 600 300\n'
      idle; file_exit; no; } >second.replay
    run second
    kill_now KILL
    { asked; yes; save_as drawn; file_exit; } >b.replay
    run b
    same_as_drawn "after the second program"
    ;;
none_unasked) # without --recovery nothing is kept, in the user's folders or anywhere
    mkdir home
    { draw; idle; file_exit; no; } >a.replay
    HOME=$work/home XDG_STATE_HOME=$work/state "$replay" a.replay >/dev/null 2>&1 ||
        say "status $?"
    left=$(ls -A home; find . -mindepth 1 -maxdepth 1 ! -name a.replay ! -name home)
    [ -z "$left" ] || say "files were written: $left"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit "$fail"
