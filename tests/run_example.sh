#!/usr/bin/env bash
# Runs the check of one example circuit: examples/NAME.replay with the pair
# examples/NAME.cir and NAME.ndt beside it, as a replay scenario (run_replay.sh).
#   run_example.sh TALVEN_REPLAY SCRIPT
set -u
here=$(cd "$(dirname "$0")" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
name=$(basename "$script" .replay)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name.files"
cp "$script" "$stage/"
for f in "$(dirname "$script")/$name".cir "$(dirname "$script")/$name".ndt; do
    [ -f "$f" ] && cp "$f" "$stage/$name.files/"
done
"$here/run_replay.sh" "$1" "$stage/$name.replay"
