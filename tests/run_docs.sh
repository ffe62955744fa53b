#!/usr/bin/env bash
# Runs one picture script of the guide, docs/NAME.replay, beside the example
# circuits, and compares every picture it takes (PNG shots, SVG charts) with the one
# in docs/.
#   run_docs.sh TALVEN_REPLAY SCRIPT           compare (a test)
#   run_docs.sh TALVEN_REPLAY SCRIPT --update  write the pictures into docs/
set -u
replay=$1
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
docs=$(dirname "$script")
examples=$docs/../examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/shots"
cp "$examples"/*.cir "$examples"/*.ndt "$work/" 2>/dev/null
cd "$work" || exit 1
"$replay" --out "$work/shots" "$script" >"$work/.stdout" 2>"$work/.stderr"
status=$?
if [ "$status" != 0 ]; then
    echo "$script: exit status $status"; cat "$work/.stderr"; exit 1
fi
fail=0
compgen -G "$work/shots/*" >/dev/null || { echo "$script takes no picture"; exit 1; }
for shot in "$work"/shots/*.png "$work"/shots/*.svg; do
    [ -e "$shot" ] || continue
    name=$(basename "$shot")
    if [ "${3:-}" = --update ]; then
        cp "$shot" "$docs/$name"
    elif ! cmp -s "$shot" "$docs/$name"; then
        echo "docs/$name differs from what $(basename "$script") draws now (make docs)"; fail=1
    fi
done
exit $fail
