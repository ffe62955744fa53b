#!/usr/bin/env bash
# A teacher makes an exercise of the starter on the command line, a student works it
# (the replay exercise_session), and the result file beside it holds the whole score:
# the circuit, the date and the time on the run's clock, the login name, each fault
# with the readings before it, and the wrong guess. talven-check then checks the
# exercise with its faults, and lists the class's results.
#   exercise_result.sh TALVEN TALVEN_REPLAY SOURCE_DIR TALVEN_CHECK
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$3/examples/dol.cir" "$3/examples/dol.ndt" .
fail=0
"$1" --exercise ex --fault 1,2:open --fault 2,7:burnt dol.cir || { echo "--exercise failed"; exit 1; }
for f in ex.cir ex.ndt ex.flt; do
    cmp -s "$f" "$3/tests/replay/exercise_session.files/$f" || { echo "$f differs from the replay's"; fail=1; }
done
grep -q "open\|burnt" ex.flt && { echo "ex.flt gives its faults away"; fail=1; }
LOGNAME=student USER=student "$2" "$3/tests/replay/exercise_session.replay" >/dev/null 2>stderr.txt ||
    { echo "the session failed:"; cat stderr.txt; fail=1; }
today=$(date +%Y-%m-%d)
cat >want.res <<WANT
Fault-finding result
Circuit: ex.cir
Date: $today 10:00:42
Student: student
Found: 2 of 2
Wrong guesses: 1
Readings: 1
Time: 0:42
Fault: 1,2 open after 1 reading
Fault: 2,7 burnt after 1 reading
Wrong guess: 0,2 open
WANT
cmp -s want.res ex.res || { echo "ex.res differs:"; diff want.res ex.res; fail=1; }
cmp -s ex.cir "$3/tests/replay/exercise_session.files/ex.cir" || { echo "the exercise was written over"; fail=1; }

# A long login name (or circuit name) is written whole: the score after it is kept.
mkdir long
cp ex.cir ex.ndt ex.flt long/
long_name=$(printf 'student%.0s' {1..30})
(cd long && LOGNAME=$long_name USER=$long_name "$2" "$3/tests/replay/exercise_session.replay" >/dev/null 2>&1)
if ! grep -qx "Student: $long_name" long/ex.res || ! grep -qx "Time: 0:42" long/ex.res; then
    echo "a long login name cut the result file:"; cat long/ex.res; fail=1
fi
"$4" --results long/ex.res >/dev/null || { echo "a long login name's result does not list"; fail=1; }

# A login name beyond ASCII lists as it was written.
mkdir greek
cp ex.cir ex.ndt ex.flt greek/
(cd greek && LOGNAME=άννα USER=άννα "$2" "$3/tests/replay/exercise_session.replay" >/dev/null 2>&1)
"$4" --results greek/ex.res | grep -qF "login άννα)" ||
    { echo "a Greek login name lists as:"; "$4" --results greek/ex.res; fail=1; }

# A login name holding a line end adds no line to the score.
mkdir forged
cp ex.cir ex.ndt ex.flt forged/
forged_name=$(printf 'eve\nFound: 9 of 9')
(cd forged && LOGNAME=$forged_name USER=$forged_name "$2" "$3/tests/replay/exercise_session.replay" >/dev/null 2>&1)
if ! grep -qx "Student: eve?Found: 9 of 9" forged/ex.res || [ "$(grep -c '^Found: ' forged/ex.res)" != 1 ]; then
    echo "a line end in a login name made a line of its own:"; cat forged/ex.res; fail=1
fi

# The teacher's check sees the exercise as the student will: K1 does not hold.
printf 'press S1\nrelease S1\nexpect K1 on\n' >holds.check
"$4" holds.check dol.cir >check.txt || { echo "the starter itself fails:"; cat check.txt; fail=1; }
"$4" holds.check ex.cir >check.txt && { echo "the exercise passes as if it had no faults"; fail=1; }
grep -qF "ex: fail: line 3, expect K1 on: K1 is off (after press S1, release S1)" check.txt ||
    { echo "the exercise's check says:"; cat check.txt; fail=1; }

# The class's results, one line each and as a sheet; a file that is none says so.
mkdir class
cp ex.res class/ana.res
printf 'nothing\n' >class/ben.res
"$4" --results --csv results.csv class >results.txt && { echo "a broken result file passed"; fail=1; }
cat >want.txt <<WANT
ana: found 2 of 2, 1 wrong guess, 1 reading, time 0:42 (ex.cir, login student)
ben: not a result file
WANT
cmp -s want.txt results.txt || { echo "the results list differs:"; diff want.txt results.txt; fail=1; }
printf 'file,circuit,student,date,found,wrong guesses,readings,time\r\nclass/ana.res,ex.cir,student,%s 10:00:42,2 of 2,1,1,0:42\r\nclass/ben.res,,,,,,,\r\n' \
    "$today" >want.csv
cmp -s want.csv results.csv || { echo "the results sheet differs:"; cat -A results.csv; fail=1; }
# An exercise whose element file is named like a result file is never written over.
mkdir named
cp ex.cir named/ex.res
cp ex.ndt ex.flt named/
sed -e 's/^open ex$/open ex.res/' -e '/^expect title/d' "$3/tests/replay/exercise_session.replay" >named.replay
(cd named && "$2" ../named.replay >/dev/null 2>&1)
cmp -s ex.cir named/ex.res || { echo "the result was written over the exercise ex.res"; fail=1; }

# --results anywhere among the paths lists every one of them.
"$4" class/ana.res --results class/ben.res >order.txt
cmp -s want.txt order.txt || { echo "a path before --results is left out:"; cat order.txt; fail=1; }
exit "$fail"
