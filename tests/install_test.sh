#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: the three programs,
# their manual pages, the guide, the desktop entry with its icons and circuit file type, the
# software-centre description, and the examples, whose checks must run from the
# installed share folder with the installed talven-replay, as a teacher runs them.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
fail=0
bad() { echo "$*"; fail=1; }
share=$prefix/share

for f in bin/talven bin/talven-replay bin/talven-check; do
    [ -x "$prefix/$f" ] || bad "$f is not installed"
done

# The desktop entry opens a circuit file of the installed type with the program.
desktop=$share/applications/talven.desktop
mime=$share/mime/packages/talven.xml
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || bad "the desktop entry is not valid"
    { grep -qx 'Exec=talven %f' "$desktop" && grep -qx 'Icon=talven' "$desktop"; } ||
        bad "the desktop entry does not start talven on a file with its icon"
else
    bad "the desktop entry is not installed"
fi
if [ -f "$mime" ]; then
    xmllint --noout "$mime" || bad "the circuit file type is not well-formed XML"
    type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
    { [ -n "$type" ] && grep -q "^MimeType=\(.*;\)\?$type;" "$desktop"; } ||
        bad "the desktop entry does not name the circuit file type '$type'"
    # The freedesktop tool builds its database from the file: .cir names map to it.
    if command -v update-mime-database >/dev/null; then
        db=$prefix/mime-db
        mkdir -p "$db/packages" && cp "$mime" "$db/packages/"
        { update-mime-database "$db" >/dev/null 2>&1 && grep -q "^$type:\*\.cir$" "$db/globs"; } ||
            bad "the circuit file type does not claim *.cir"
    fi
else
    bad "the circuit file type is not installed"
fi

metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' 2>/dev/null | sort | head -n 1)
if [ -n "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >/dev/null ||
        bad "the metainfo is not valid: $(appstreamcli validate --no-net "$metainfo")"
    grep -q '<launchable type="desktop-id">talven.desktop</launchable>' "$metainfo" ||
        bad "the metainfo does not launch the desktop entry"
else
    bad "the metainfo is not installed"
fi

# Each icon's size, in the PNG header's width and height fields.
for n in 16 32 48 64 128 256; do
    icon=$share/icons/hicolor/${n}x$n/apps/talven.png
    if [ -f "$icon" ]; then
        [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$n" "$n")" ] ||
            bad "the ${n}x$n icon has another size"
    else
        bad "the ${n}x$n icon is not installed"
    fi
done

for page in talven talven-replay talven-check; do
    man=$share/man/man1/$page.1
    if [ ! -f "$man" ]; then
        bad "the manual page $page.1 is not installed"
    elif command -v groff >/dev/null; then
        warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
        [ -z "$warnings" ] || bad "$page.1 does not render cleanly: $warnings"
    else
        [ "$(head -c 4 "$man")" = ".TH " ] || bad "$page.1 does not start with .TH"
    fi
done

# The guide F1 opens: docs/guide.md as HTML, every picture it shows beside it, every
# link within it to a heading of its own.
guide=$share/doc/talven/talven.html
if [ -f "$guide" ]; then
    grep -q '<h1 id="talven-the-guide">Talven: the guide</h1>' "$guide" ||
        bad "the guide is not docs/guide.md"
    while IFS= read -r picture; do
        [ -f "$share/doc/talven/$picture" ] || bad "the guide's picture $picture is not installed"
    done < <(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//')
    while IFS= read -r anchor; do
        grep -q "id=\"$anchor\"" "$guide" || bad "the guide links to #$anchor, which it lacks"
    done < <(grep -o 'href="#[^"]*"' "$guide" | sed 's/^href="#//; s/"$//' | sort -u)
else
    bad "the guide is not installed"
fi

# The teacher's check from the installed examples: each circuit, handed in by a student
# as ana.cir, passes its own check, and the starter's check fails the alarm circuit.
examples=$share/talven/examples
checks=0
for script in "$examples"/*.replay; do
    [ -f "$script" ] || break
    name=$(basename "$script" .replay)
    mkdir -p "$prefix/students/$name"
    for ext in cir ndt; do
        cp "$examples/$name.$ext" "$prefix/students/$name/ana.$ext" ||
            bad "the example $name.$ext is not installed"
    done
    (cd "$prefix/students/$name" && "$prefix/bin/talven-replay" --set FILE=ana "$script" \
        >/dev/null 2>log) ||
        bad "the installed check $name.replay fails its circuit: $(cat "$prefix/students/$name/log")"
    checks=$((checks + 1))
done
[ "$checks" -ge 6 ] || bad "only $checks example checks are installed"
(cd "$prefix/students/alarm" && "$prefix/bin/talven-replay" --set FILE=ana "$examples/dol.replay" \
    >/dev/null 2>&1)
[ $? = 4 ] || bad "the installed starter check does not fail the alarm circuit"

# The same by names: each example's check passes the class of its circuit.
for check in "$examples"/*.check; do
    [ -f "$check" ] || break
    name=$(basename "$check" .check)
    out=$("$prefix/bin/talven-check" "$check" "$prefix/students/$name") ||
        bad "the installed $name.check fails its circuit: $out"
    checks=$((checks + 1))
done
[ "$checks" -ge 12 ] || bad "the examples' checks by names are not all installed"
exit $fail
