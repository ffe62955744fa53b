#!/usr/bin/env bash
# Runs one replay scenario in a fresh directory and checks what it left.
#   run_replay.sh TALVEN_REPLAY SCRIPT
# Beside SCRIPT (NAME.replay) may stand:
#   NAME.files/    copied into the directory before the run (circuits to open)
#   NAME.stdout    standard output must equal it byte for byte
#   NAME.expect/   every file in it must be in the directory afterwards, identical
# Header comments in SCRIPT:
#   # args: ...              extra talven-replay options (before SCRIPT)
#   # status: N              expected exit status (default 0)
#   # bells: N               number of BEL bytes on standard output
#   # stdout-has: TEXT       standard output holds TEXT (may repeat)
#   # stderr-has: TEXT       standard error holds TEXT (may repeat)
set -u
replay=$1
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
dir=$(dirname "$script")
name=$(basename "$script" .replay)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$dir/$name.files" ] && cp -r "$dir/$name.files/." "$work/"
args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
want_status=$(sed -n 's/^# status: //p' "$script" | head -n 1)
want_status=${want_status:-0}

cd "$work" || exit 1
# shellcheck disable=SC2086
"$replay" $args --out "$work" "$script" >"$work/.stdout" 2>"$work/.stderr"
status=$?
fail=0
if [ "$status" != "$want_status" ]; then
    echo "exit status $status, expected $want_status"; fail=1
fi
if [ -f "$dir/$name.stdout" ] && ! cmp -s "$dir/$name.stdout" "$work/.stdout"; then
    echo "standard output differs:"; diff <(cat -v "$dir/$name.stdout") <(cat -v "$work/.stdout") | head -n 40; fail=1
fi
want_bells=$(sed -n 's/^# bells: //p' "$script" | head -n 1)
if [ -n "$want_bells" ]; then
    bells=$(tr -cd '\007' <"$work/.stdout" | wc -c)
    if [ "$bells" != "$want_bells" ]; then echo "$bells bells, expected $want_bells"; fail=1; fi
fi
while IFS= read -r text; do
    grep -qF -- "$text" "$work/.stdout" || { echo "standard output lacks: $text"; fail=1; }
done < <(sed -n 's/^# stdout-has: //p' "$script")
while IFS= read -r text; do
    grep -qF -- "$text" "$work/.stderr" || { echo "standard error lacks: $text"; fail=1; }
done < <(sed -n 's/^# stderr-has: //p' "$script")
if [ -d "$dir/$name.expect" ]; then
    for f in $(cd "$dir/$name.expect" && find . -type f); do
        cmp -s "$dir/$name.expect/$f" "$work/$f" || { echo "file $f differs or is missing"; fail=1; }
    done
fi
if [ "$fail" != 0 ]; then
    echo "--- standard error ---"; head -c 4000 "$work/.stderr"
    echo "--- standard output (cat -v) ---"; cat -v "$work/.stdout" | head -n 60
fi
exit $fail
