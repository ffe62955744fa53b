#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: both programs,
# the desktop entry and its icon; then the installed talven-replay checks an example.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
fail=0
for f in bin/talven bin/talven-replay; do
    [ -x "$prefix/$f" ] || { echo "$f is not installed"; fail=1; }
done
desktop=$prefix/share/applications/talven.desktop
icon=$prefix/share/icons/hicolor/64x64/apps/talven.png
[ -f "$desktop" ] || { echo "the desktop entry is not installed"; fail=1; }
grep -qx 'Exec=talven' "$desktop" && grep -qx 'Icon=talven' "$desktop" ||
    { echo "the desktop entry does not start talven with its icon"; fail=1; }
if [ -f "$icon" ]; then
    # 64x64, in the PNG header's width and height fields
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = 0000004000000040 ] ||
        { echo "the icon is not 64x64"; fail=1; }
else
    echo "the icon is not installed"; fail=1
fi
"$source/tests/run_example.sh" "$prefix/bin/talven-replay" "$source/examples/dol.replay" ||
    { echo "the installed talven-replay does not pass the example check"; fail=1; }
exit $fail
