#!/usr/bin/env bash
# The drawing office's sheets: every example's names, path numbers and sheets as text a
# reader can find; the starter's terminal markings, cross-references, contact mirror and
# device list; the title block's fields; the SVG well formed; the vector drawing in
# proportion at two resolutions and the same as a reviewed picture; a chart on A4.
#   office_sheet_test.sh TALVEN TALVEN_REPLAY EXAMPLES_DIR
set -u
talven=$1 replay=$2 examples=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() { echo "$*"; fail=1; }
# The words of the text, one a line.
words() { tr -s ' ' '\n' <"$1"; }
has_words() { # TEXT WHAT WORD...
    local text=$1 what=$2; shift 2
    for w in "$@"; do
        words "$text" | grep -qxF -- "$w" || bad "$what: no '$w'"
    done
}

for cir in "$examples"/*.cir; do
    name=$(basename "$cir" .cir)
    cp "$examples/$name".cir "$examples/$name".ndt .
    "$talven" --export "$name.pdf" "$name.cir" || bad "$name: --export pdf failed"
    "$talven" --export "$name.svg" "$name.cir" || bad "$name: --export svg failed"
    xmllint --noout "$name.svg" || bad "$name.svg does not parse"
    pdfinfo "$name.pdf" | grep -q '^Page size: *842 x 595 pts' || bad "$name.pdf: not A4 landscape"
    pdftotext -layout "$name.pdf" "$name.txt"
    # Every element's name: 13-byte records after the header, a length byte first.
    mapfile -t names < <(python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
print("\n".join(sorted({d[i + 1:i + 1 + d[i]].decode("cp737") for i in range(13, len(d), 13) if d[i]})))
' "$name.cir")
    has_words "$name.txt" "$name.pdf" "${names[@]}" 1 2 3 4 5 6 7 8 "Device" "list"
    grep -q "sheet 1 of 2" "$name.txt" || bad "$name.pdf: no 'sheet 1 of 2'"
    for n in "${names[@]}"; do
        count=$(xmllint --xpath "count(//*[local-name()='text'][.='$n'])" "$name.svg")
        [ "$count" -ge 2 ] || bad "$name.svg: '$n' is not text on the sheet and in the list"
    done
done

# The starter: K1 pulls in from S1 and holds through its contact in path 2; its second
# contact in path 3 lights H1; F1 and S0 stand above S1.
pdftotext -f 1 -l 1 -layout dol.pdf dol1.txt
has_words dol1.txt "dol.pdf's sheet" A1 A2 X1 X2 13 14 23 24 11 12 95 96 "(1)"
# K1's mirror: its contacts open at rest in paths 2 and 3, none closed at rest.
python3 - dol1.txt <<'PY' || bad "dol.pdf: the mirror under K1 does not list paths 2 and 3"
import re, sys
lines = open(sys.argv[1]).read().split("\n")
at = next(i for i, l in enumerate(lines) if re.match(r"\s*N\s*$", l))
below = [l.strip() for l in lines[at + 1:at + 8] if l.strip()]
sys.exit(0 if below[:2] == ["2", "3"] else 1)
PY
pdftotext -f 2 -l 2 -layout dol.pdf dol2.txt
squeeze() { tr -s ' ' <"$1"; }
for row in "K1 contactor coil 1.1 2 0 13-14 in 1.2, 23-24 in 1.3" \
           "F1 thermal overload 1.1 0 1 95-96 in 1.1" "H1 signal lamp 1.3 0 0" \
           "S0 push-button 1.1 0 1 11-12 in 1.1"; do
    squeeze dol2.txt | grep -qF -- " $row" || bad "dol.pdf's device list: no row '$row'"
done

# The star-delta starter: the timer's contacts are timed (5-6 closed, 7-8 open at rest)
# and each names the timer's path.
pdftotext -layout stardelt.pdf sd.txt
has_words sd.txt "stardelt.pdf" 15 16 27 28 "(5)" "5" "s"

# The title block's fields, and what --field refuses.
"$talven" --export fields.pdf --field school="Escola Técnica" --field class=3B \
    --field student="Ana Kowalski" --field exercise="Star-delta" --field class=4A dol.cir ||
    bad "--field: the export failed"
pdftotext -f 1 -l 1 fields.pdf fields.txt
for value in "Escola Técnica" "4A" "Ana Kowalski" "Star-delta" "dol.cir"; do
    grep -qxF -- "$value" fields.txt || bad "fields.pdf: no '$value' in the title block"
done
grep -qxF 3B fields.txt && bad "fields.pdf: the first class kept"
"$talven" --export c.pdf --field $'student=A\tB' dol.cir || bad "--field with a tab failed"
pdftotext c.pdf - | grep -qxF 'A?B' || bad "--field: a tab was not shown as ?"
for arg in "--field teacher=X" "--field school" "--style print" "--field class=X"; do
    read -r -a words_of <<<"$arg"
    if [ "$arg" = "--field class=X" ]; then
        "$talven" "${words_of[@]}" 2>/dev/null
    else
        "$talven" --export e.pdf "${words_of[@]}" dol.cir 2>/dev/null
    fi
    [ $? = 2 ] || bad "'$arg' was not refused with status 2"
done
[ -e e.pdf ] && bad "a refused option wrote e.pdf"

# Wire numbers: each of the starter's seven elements carries a number at both leads.
"$talven" --export wires.svg --wire-numbers dol.cir || bad "--wire-numbers failed"
plain=$(xmllint --xpath "count(//*[local-name()='text'])" dol.svg)
numbered=$(xmllint --xpath "count(//*[local-name()='text'])" wires.svg)
[ "$numbered" = $((plain + 2 * 7)) ] || bad "wires.svg: $numbered texts, not $plain and 14"

# Vector paths: at twice the resolution every line is twice as wide; and the sheet as
# reviewed at 150 dpi, above its title block (which holds the date).
pdftoppm -gray -r 150 -f 1 -l 1 -singlefile dol.pdf dol150
pdftoppm -gray -r 300 -f 1 -l 1 -singlefile dol.pdf dol300
"$here/office_pixels.py" widths dol150.pgm dol300.pgm || bad "dol.pdf: line widths out of proportion"
"$here/office_pixels.py" compare dol150.pgm "$here/dol_sheet.pgm.gz" 1090 ||
    bad "dol.pdf: the sheet differs from the reviewed one"

# The star-delta starter's chart, as its check script runs it: on A4 landscape.
"$replay" --set FILE=stardelt --chart sd-chart.pdf "$examples/stardelt.replay" >/dev/null ||
    bad "the star-delta check failed"
pdfinfo sd-chart.pdf | grep -q '^Page size: *842 x 595 pts' || bad "sd-chart.pdf: not A4 landscape"
exit "$fail"
