#!/usr/bin/env bash
# `make run`'s folder: Talven in the documents folder the desktop names, or in
# ~/Documents; made when missing, named on the way, and the program started in it.
#   run_folder.sh SOURCE_DIR
set -u
run=$1/tools/run_folder.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program stands in for itself by a script that says where it was started.
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\necho "started in $(pwd) with $*"\n' >"$work/talven"
chmod +x "$work/talven"
fail=0
check() { # WHY HOME CONFIG_LINE (empty: no configuration) FOLDER
    local out
    mkdir -p "$2/.config"
    rm -f "$2/.config/user-dirs.dirs"
    [ -z "$3" ] || echo "$3" >"$2/.config/user-dirs.dirs"
    out=$(cd "$work" && HOME=$2 XDG_CONFIG_HOME='' "$run" talven a.cir 2>&1) ||
        { echo "$1: failed: $out"; fail=1; return; }
    grep -qF "Talven runs in $4" <<<"$out" || { echo "$1: does not name $4: $out"; fail=1; }
    grep -qxF "started in $4 with a.cir" <<<"$out" || { echo "$1: $out"; fail=1; }
    [ -d "$4" ] || { echo "$1: $4 was not made"; fail=1; }
}
# shellcheck disable=SC2016 # as the desktop writes it
check "a documents folder named" "$work/ana" 'XDG_DOCUMENTS_DIR="$HOME/Papiere"' \
    "$work/ana/Papiere/Talven"
check "none named" "$work/carl" "" "$work/carl/Documents/Talven"
check "the folder there already" "$work/carl" "" "$work/carl/Documents/Talven"
exit "$fail"
