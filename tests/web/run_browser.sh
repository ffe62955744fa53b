#!/usr/bin/env bash
# A part of the web page's test in a real browser (tests/web/PART.mjs, with lib.mjs): the
# desktop build first saves the guide's first circuit as first_circuit.replay draws it,
# for the page's files to match byte for byte.
#   run_browser.sh TALVEN_REPLAY PAGE_DIR PART           test
#   run_browser.sh TALVEN_REPLAY PAGE_DIR PART --update  and write the part's pictures in docs/
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
replay=$(realpath "$1")
page=$(cd "$2" 2>/dev/null && pwd) || { echo "no page in $2: make web builds it"; exit 1; }
part=$here/$3.mjs
[ -f "$part" ] || { echo "no browser test part $part"; exit 1; }
for f in index.html talven.js talven.wasm; do
    [ -e "$page/$f" ] || { echo "$page/$f is missing: make web builds it"; exit 1; }
done
[ -d "$root/node_modules/puppeteer-core" ] ||
    { echo "puppeteer-core is not installed: make test installs it"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$replay" "$here/first_circuit.replay" >/dev/null) ||
    { echo "the desktop build did not save the first circuit"; exit 1; }
update=()
[ "${4:-}" = --update ] && update=(--update "$root/docs")
node "$part" "$page" "$work" "$root/examples" "${update[@]}"
