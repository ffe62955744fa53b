#!/usr/bin/env bash
# --help and --version of the three programs answer on standard output with status 0; an
# unknown option prints the usage on standard error with status 2. talven keeps the
# settings given on its command line in its settings file, even when no window opens.
#   command_line.sh TALVEN TALVEN_REPLAY TALVEN_CHECK VERSION
set -u
fail=0
check() { # PROGRAM ARG STATUS STDOUT_STARTS (empty: no output) STDERR_HAS
    local out err status
    out=$("$1" "$2" 2>/tmp/command_line.$$) ; status=$?
    err=$(cat /tmp/command_line.$$); rm -f /tmp/command_line.$$
    [ "$status" = "$3" ] || { echo "$1 $2: status $status, expected $3"; fail=1; }
    if [ -z "$4" ]; then
        [ -z "$out" ] || { echo "$1 $2: stdout '$out'"; fail=1; }
    else
        [[ "$out" == "$4"* ]] || { echo "$1 $2: stdout '$out'"; fail=1; }
    fi
    [ -z "$5" ] || grep -qF -- "$5" <<<"$err" || { echo "$1 $2: stderr '$err'"; fail=1; }
}
version=$4
for p in "$1" "$2" "$3"; do
    name=$(basename "$p")
    check "$p" --version 0 "$name $version" ""
    [ "$("$p" --version)" = "$name $version" ] ||
        { echo "$p --version: not exactly '$name $version'"; fail=1; }
    check "$p" --help 0 "usage: $name " ""
    check "$p" --bogus 2 "" "usage: $name"
done
config=$(mktemp -d)
settings() { # ARGS... ; WANT: the settings file afterwards
    local want=$1; shift
    (unset DISPLAY WAYLAND_DISPLAY; XDG_CONFIG_HOME=$config "$talven" "$@" </dev/null >/dev/null 2>&1)
    got=$(cat "$config/talven/settings" 2>/dev/null)
    [ "$got" = "$want" ] || { echo "talven $*: settings file '$got', expected '$want'"; fail=1; }
}
talven=$1
settings "$(printf 'live-marks on\nmomentary off')" --live-marks
settings "$(printf 'live-marks on\nmomentary on')" --momentary
settings "$(printf 'live-marks off\nmomentary on')" --no-live-marks
printf 'rubbish\n' >"$config/talven/settings"
settings "$(printf 'live-marks off\nmomentary off')" --no-momentary
rm -rf "$config"
exit "$fail"
