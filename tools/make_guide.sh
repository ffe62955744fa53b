#!/usr/bin/env bash
# The guide: docs/guide.md as one HTML page, with the pictures it shows beside it.
#   make_guide.sh GUIDE.md OUT_DIR   writes OUT_DIR/talven.html and the pictures, named
#                                    as the guide names them beside it
set -eu
guide=$1
out=$2
root=$(cd "$(dirname "$guide")" && pwd)
mkdir -p "$out"
body=$(cmark-gfm --extension table --extension autolink "$guide")
# Headings get the anchors the guide's own links name: lower case, spaces as hyphens,
# other punctuation left out.
body=$(printf '%s\n' "$body" | perl -pe '
    s{<h([1-6])>(.*?)</h\1>}{
        my ($n, $t) = ($1, $2);
        (my $id = lc $t) =~ s/<[^>]*>//g;
        $id =~ s/&[a-z]+;//g;
        $id =~ s/[^a-z0-9 _-]//g;
        $id =~ s/ /-/g;
        "<h$n id=\"$id\">$t</h$n>"
    }ge')
{
    cat <<'HEAD'
<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Talven guide</title>
<style>
  body { max-width: 50rem; margin: 0 auto; padding: 1rem; font: 16px/1.5 sans-serif; }
  img { max-width: 100%; image-rendering: pixelated; }
  pre { background: #eee; padding: 0.5rem; overflow-x: auto; }
  table { border-collapse: collapse; }
  td, th { border: 1px solid #ccc; padding: 0.2rem 0.5rem; vertical-align: top; }
</style>
</head>
<body>
HEAD
    printf '%s\n' "$body"
    printf '</body>\n</html>\n'
} >"$out/talven.html"
grep -Eo 'src="[^"/:]+\.(png|svg)"' "$out/talven.html" | sed 's/^src="//; s/"$//' | sort -u |
    while read -r picture; do cp "$root/$picture" "$out/$picture"; done
