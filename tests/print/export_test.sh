#!/usr/bin/env bash
# The circuit's drawing in the screen's style: every example to SVG, PNG and PDF from the
# command line, checked against the program's own drawing of the same page; a circuit two pages wide on two
# sheets; the replay's export step; bad output paths.
#   export_test.sh TALVEN TALVEN_REPLAY EXAMPLES_DIR
set -u
talven=$1 replay=$2 examples=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() { echo "$*"; fail=1; }

# The screen of a circuit just opened, the pointer out of the drawing area, and the same
# circuit exported by the replay's own step.
shoot() { # NAME SCRIPT_LINES...
    local name=$1; shift
    { echo "key Space"; echo "open $name"; printf '%s\n' "$@"; echo "move 20 330"; echo "wait 5"
      echo "shot $name.screen.png"; echo "export $name.replay.svg"; } >"$name.shoot.replay"
    "$replay" --out "$work" "$name.shoot.replay" >/dev/null 2>"$name.shoot.err"
    [ $? = 3 ] || bad "$name: the replay did not run: $(cat "$name.shoot.err")"
}

for cir in "$examples"/*.cir; do
    name=$(basename "$cir" .cir)
    cp "$examples/$name".cir "$examples/$name".ndt .
    "$talven" --export "$name.svg" --style screen "$name.cir" || bad "$name: --export svg failed"
    "$talven" --export "$name.office.svg" "$name.cir" || bad "$name: --export office svg failed"
    "$talven" --export "$name.png" --scale 1 "$name.cir" || bad "$name: --export png failed"
    "$talven" --export "$name.pdf" --style screen "$name.cir" || bad "$name: --export pdf failed"
    xmllint --noout "$name.svg" || bad "$name.svg does not parse"
    # One group for each element of the file: 13 bytes a record, after a header record.
    elements=$(( $(stat -c %s "$name.cir") / 13 - 1 ))
    groups=$(xmllint --xpath "count(//*[local-name()='g'][@class='element'])" "$name.svg")
    [ "$groups" = "$elements" ] || bad "$name.svg: $groups element groups, the file has $elements"
    uses=$(xmllint --xpath "count(//*[local-name()='use'])" "$name.svg")
    [ "$uses" -gt "$elements" ] || bad "$name.svg: $uses images for $elements elements"
    shoot "$name"
    "$here/sheet_pixels.py" screen "$name.screen.png" "$name.png" 1 0 0 ||
        bad "$name.png differs from the screen"
    cmp -s "$name.office.svg" "$name.replay.svg" || bad "$name: the replay's export differs from --export"
    pdfinfo "$name.pdf" | grep -q '^Pages: *1$' || bad "$name.pdf: not one page"
    pdfinfo "$name.pdf" | grep -q '^Page size: *842 x 595 pts' || bad "$name.pdf: not A4 landscape"
    size=$(stat -c %s "$name.pdf")
    [ "$size" -lt 1000000 ] || bad "$name.pdf: $size bytes"
done

# An A4 sheet's coil K1 of the starter (column 0, row 7), pixel for pixel as drawn.
pdftoppm -gray -scale-to-x 1402 -scale-to-y 990 -singlefile dol.pdf dol.render
"$here/sheet_pixels.py" pdf dol.render.pgm dol.png 98 314 41 30 ||
    bad "dol.pdf: the coil is not the program's"
# The scale multiplies every pixel.
"$talven" --export dol2.png --scale 2 dol.cir || bad "--scale 2 failed"
"$here/sheet_pixels.py" screen dol.screen.png dol2.png 2 0 0 || bad "dol2.png is not dol.png doubled"

# Two column pages: one element past column 7 makes a second sheet, side by side on one.
cat >wide.build.replay <<'SCRIPT'
key Space
click 20 30
click 110 45
type A
key Enter
click 20 282
click 110 297
type K1
key Enter
click 615 342
click 20 30
click 180 45
type K1
key Enter
click 20 282
click 180 297
type K2
key Enter
move 70 4
press left
move 70 44
release
type wide
key Enter
move 70 4
press left
move 70 56
release
SCRIPT
"$replay" wide.build.replay >/dev/null 2>&1 || bad "the wide circuit was not built"
"$talven" --export wide.pdf --style screen wide.cir || bad "wide: --export pdf failed"
pdfinfo wide.pdf | grep -q '^Pages: *2$' || bad "wide.pdf: not two sheets"
"$talven" --export wide.png --scale 1 wide.cir || bad "wide: --export png failed"
shoot wide "click 615 342"
"$here/sheet_pixels.py" screen wide.screen.png wide.png 1 1 0 ||
    bad "wide.png's second page differs from the screen's"

# Two row pages: a load on row 9 puts the neutral rail on the second; the page below the
# first, as the view shows it after a page down, is the whole sheet's lower half.
cp "$here/../replay/file_open_row9.files/deep.cir" .
"$talven" --export deep.pdf --style screen deep.cir || bad "deep: --export pdf failed"
pdfinfo deep.pdf | grep -q '^Pages: *2$' || bad "deep.pdf: not two sheets"
"$talven" --export deep.png --scale 1 deep.cir || bad "deep: --export png failed"
shoot deep "click 625 342"
"$here/sheet_pixels.py" screen deep.screen.png deep.png 1 0 1 ||
    bad "deep.png's second row page differs from the screen's"

# Bad paths: a message and status 2, and nothing left behind.
expect_refusal() { # OUT CIRCUIT WHAT
    local err
    err=$("$talven" --export "$1" "$2" 2>&1 >/dev/null); status=$?
    [ "$status" = 2 ] || bad "--export $1 $2: status $status"
    grep -qF -- "$3" <<<"$err" || bad "--export $1 $2: said '$err'"
}
expect_refusal missing/d.svg dol.cir "missing/d.svg: cannot be written"
expect_refusal d.txt dol.cir "d.txt: the drawing is written as .pdf, .svg or .png"
expect_refusal d.csv dol.cir "d.csv: the drawing is written as .pdf, .svg or .png"
expect_refusal d.svg nosuch.cir "nosuch.cir: File not found"
mkdir taken.svg
expect_refusal taken.svg dol.cir "taken.svg: cannot be written"
if [ ! -d taken.svg ] || [ -n "$(ls taken.svg)" ]; then bad "taken.svg: the directory was touched"; fi
ls ./*\$ >/dev/null 2>&1 && bad "a temporary file was left: $(ls ./*\$)"
"$talven" --export 2>/dev/null; [ $? = 2 ] || bad "--export without a value: not status 2"
"$talven" --export d.svg 2>/dev/null; [ $? = 2 ] || bad "--export without a circuit: not status 2"
"$talven" --scale 9 --export d.png dol.cir 2>/dev/null; [ $? = 2 ] || bad "--scale 9 accepted"
# cairo and FreeType are loaded by the first PDF, not at the start: neither program needs
# them to start, and with a cairo that lacks the writer's calls a PDF is refused with the
# reason while PNG is written as ever.
for program in "$talven" "$replay"; do
    readelf -d "$program" | grep -qE 'NEEDED.*(cairo|freetype)' && bad "$program links cairo or FreeType"
done
mkdir nocairo
g++ -shared -x c++ /dev/null -o nocairo/libcairo.so.2 || bad "no stand-in cairo was built"
LD_LIBRARY_PATH=$work/nocairo expect_refusal d.pdf dol.cir "d.pdf: a PDF cannot be made: libcairo.so.2 has no cairo_"
[ -e d.pdf ] && bad "d.pdf was written without cairo"
LD_LIBRARY_PATH=$work/nocairo "$talven" --export nocairo.png --scale 1 dol.cir || bad "no PNG without cairo"
cmp -s nocairo.png dol.png || bad "the PNG made without cairo differs"
# An existing file is replaced whole.
echo old >old.svg
"$talven" --export old.svg --style screen dol.cir || bad "--export over old.svg failed"
cmp -s old.svg dol.svg || bad "old.svg was not replaced whole"
exit "$fail"
