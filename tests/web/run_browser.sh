#!/usr/bin/env bash
# The web page's test in a real browser (browser_test.mjs): the desktop build first saves
# the README's first circuit as first_circuit.replay draws it, for the page's download to
# match byte for byte.
#   run_browser.sh TALVEN_REPLAY PAGE_DIR           test
#   run_browser.sh TALVEN_REPLAY PAGE_DIR --update  and write docs/web.png
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
replay=$(realpath "$1")
page=$(cd "$2" 2>/dev/null && pwd) || { echo "no page in $2: make web builds it"; exit 1; }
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
[ "${3:-}" = --update ] && update=(--update "$root/docs")
exec node "$here/browser_test.mjs" "$page" "$work" "$root/examples" "${update[@]}"
