#!/usr/bin/env bash
# The teacher's check of the guide, run as it stands over a folder of students'
# circuits with the names students give them ("_", spaces, brackets, long stems) and
# one folder holding a planted Save marker that names a file outside it.
#   teacher_check.sh TALVEN_REPLAY SOURCE_DIR
set -u
replay=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

mkdir -p "$work/bin" "$work/examples" "$work/students" "$work/victim"
ln -s "$replay" "$work/bin/talven-replay"
cp "$source_dir/examples/dol.replay" "$work/examples/"
for name in "anna_kowalski" "carl (1)" "starter_long_name"; do
    cp "$source_dir/examples/dol.cir" "$work/students/$name.cir"
    cp "$source_dir/examples/dol.ndt" "$work/students/$name.ndt"
done
cp "$source_dir/examples/dol.cir" "$work/students/evil.cir"
cp "$source_dir/examples/dol.cir" "$work/students/evil.ce\$"
printf 'N../victim/target.txt\n' >"$work/students/evil.sv\$"
printf 'keep\n' >"$work/victim/target.txt"
before=$(cd "$work" && find students victim -type f -exec md5sum {} + | sort)

# The loop, taken from the guide.
loop=$(sed -n '/^for f in students\/\*.cir; do$/,/^done$/p' "$source_dir/docs/guide.md")
[ -n "$loop" ] || bad "the guide has no teacher's loop"
out=$(cd "$work" && PATH="$work/bin:$PATH" bash -c "$loop")

for name in "anna_kowalski" "carl (1)" "starter_long_name"; do
    grep -qxF "$name: works" <<<"$out" || bad "$name does not pass: $(grep -F "$name:" <<<"$out")"
done
grep -q "^evil: fails" <<<"$out" || bad "the folder with the planted marker passes: $out"
after=$(cd "$work" && find students victim -type f ! -name '*.log' -exec md5sum {} + | sort)
[ "$before" = "$after" ] || bad "the check changed files: $(diff <(echo "$before") <(echo "$after"))"
exit $fail
