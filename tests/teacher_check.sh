#!/usr/bin/env bash
# The teacher's check of the guide, its command run as it stands over a folder of
# students' circuits with the names students give them ("_", spaces, brackets, long
# stems, capitals), a text file and a circuit without its node file, and one circuit
# beside a planted Save marker that names a file outside the folder. The lines the
# guide shows must be what the check prints, and nothing may change in the folder.
#   teacher_check.sh TALVEN_CHECK SOURCE_DIR
set -u
check=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

mkdir -p "$work/bin" "$work/examples" "$work/students" "$work/victim"
ln -s "$check" "$work/bin/talven-check"
cp "$source_dir/examples/dol.check" "$work/examples/"
for name in "ana" "anna_kowalski" "carl (1)" "starter_long_name" "QUINN"; do
    cp "$source_dir/examples/dol.cir" "$work/students/$name.cir"
    cp "$source_dir/examples/dol.ndt" "$work/students/$name.ndt"
done
mv "$work/students/QUINN.cir" "$work/students/QUINN.CIR"
mv "$work/students/QUINN.ndt" "$work/students/QUINN.NDT"
printf 'my circuit is on paper\n' >"$work/students/dora.cir"
cp "$source_dir/examples/dol.cir" "$work/students/emil.cir"
cp "$source_dir/examples/dol.cir" "$work/students/evil.cir"
cp "$source_dir/examples/dol.cir" "$work/students/evil.ce\$"
printf 'N../victim/target.txt\n' >"$work/students/evil.sv\$"
printf 'keep\n' >"$work/victim/target.txt"
before=$(cd "$work" && find students victim -type f -exec md5sum {} + | sort)

# The command, taken from the guide.
command=$(grep -m1 '^talven-check --csv grades.csv ' "$source_dir/docs/guide.md")
[ -n "$command" ] || bad "the guide has no teacher's command"
out=$(cd "$work" && PATH="$work/bin:$PATH" bash -c "$command")
status=$?
[ "$status" = 1 ] || bad "status $status with circuits that fail"

proof=" (line 14: proved over all 16 states)"
for name in "ana" "anna_kowalski" "carl (1)" "starter_long_name" "QUINN"; do
    grep -qxF "$name: pass$proof" <<<"$out" || bad "$name does not pass: $(grep -F "$name:" <<<"$out")"
done
for shown in "ana" "carl (1)" "dora" "emil"; do
    line=$(sed -n '/^Direct-on-line starter$/,/^```$/p' "$source_dir/docs/guide.md" | grep "^$shown: ")
    grep -qxF "$line" <<<"$out" || bad "the guide shows '$line', the check prints '$(grep "^$shown:" <<<"$out")'"
done
grep -qx "evil: a Save of it was cut off: open it in the program first" <<<"$out" || bad "the circuit beside the marker: $out"
[ "$(tail -n 1 <<<"$out")" = "5 of 8 pass" ] || bad "the count: $(tail -n 1 <<<"$out")"
[ "$(wc -l <"$work/grades.csv")" = 9 ] || bad "the grade sheet: $(cat "$work/grades.csv")"
after=$(cd "$work" && find students victim -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || bad "the check changed files: $(diff <(echo "$before") <(echo "$after"))"
exit $fail
