#!/usr/bin/env python3
"""talven-check from its command line. A class of circuits against the starter's check:
the example as it is, drawn in other columns, on another row and column page, the
README's circuit without F1, the usual faults, files that are no circuits; each with its
exact line, the count, the exit status and the grade sheet, and nothing written into the
students' folder. The reversing starter's interlock proved, and its absence found with
the shortest sequence. Errors in the check and in the command line.
    check_command.py TALVEN_CHECK SOURCE_DIR"""
import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import circuits  # noqa: E402

check_bin, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
examples = os.path.join(source, "examples")
failures = []
work = tempfile.mkdtemp()
students = os.path.join(work, "students")
os.mkdir(students)
dol_elements, dol_nodes = circuits.read(os.path.join(examples, "dol"))


def student(name, elements, nodes, **names):
    circuits.write(os.path.join(students, name), elements, nodes, **names)


def without(cells):
    return circuits.without(dol_elements, cells)


def walkthrough():
    """The README's first circuit: the starter without F1, its first two columns one row up."""
    es = [[n, x, y - 1 if x < 2 and y < 7 else y, d - 1 if x < 2 and 0 < d < 7 else d, k, t]
          for n, x, y, d, k, t in without({(0, 0)})]
    ns = [[x, y - 1, px, py - 1, d - 1] for x, y, px, py, d in dol_nodes]
    return es, ns


student("ana", dol_elements, dol_nodes)
student("bert", *circuits.shifted(dol_elements, dol_nodes, columns=3, neutral=10))
student("cleo", *circuits.shifted(dol_elements, dol_nodes, columns=9))
student("dana", *walkthrough())
student("erik", without({(1, 2)}), dol_nodes)
student("fred", circuits.renamed_kind(dol_elements, "S0", 7), dol_nodes)
student("ivan", [[("S7" if n == "S1" else n), x, y, d, k, t] for n, x, y, d, k, t in dol_elements],
        dol_nodes)
student("jana", dol_elements + [["K2", 5, 0, 0, 0, 0]], dol_nodes)
student("QUINN", dol_elements, dol_nodes, cir=".CIR", ndt=".NDT")
open(os.path.join(students, "gina.cir"), "w").write("my circuit, see the drawing\n")
open(os.path.join(students, "hugo.cir"), "w").close()
circuits.write(os.path.join(students, "emil"), dol_elements, [])
os.symlink("ana.cir", os.path.join(students, "kurt.cir"))  # handed in as links to a copy
os.symlink("ana.ndt", os.path.join(students, "kurt.ndt"))
open(os.path.join(students, "notes.txt"), "w").write("not a circuit file\n")


def snapshot():
    out = {}
    for name in sorted(os.listdir(students)):
        path = os.path.join(students, name)
        out[name] = (os.readlink(path) if os.path.islink(path)
                     else hashlib.md5(open(path, "rb").read()).hexdigest())
    return out


before = snapshot()
proof = " (line 14: proved over all 16 states)"
expected = [
    "Direct-on-line starter",
    "QUINN: pass" + proof,
    "ana: pass" + proof,
    "bert: pass" + proof,
    "cleo: pass" + proof,
    "dana: pass (line 14: proved over all 8 states)",  # no F1: half the states
    "emil: no node file emil.ndt: the circuit has no wires",
    "erik: fail: line 9, expect K1 on H1 on: K1 is off (after press S1, release S1)",
    "fred: fail: line 7, expect K1 on H1 on: K1 is off (after press S1)",
    "gina: not a circuit (Invalid File Format)",
    "hugo: not a circuit (Invalid File Format)",
    "ivan: no element named S1",
    "jana: pass (line 14: proved over all 16 states; note: contact K2 has no coil K2)",
    "kurt: pass" + proof,
    "7 of 13 pass",
]
sheet = os.path.join(work, "grades.csv")
run = subprocess.run([check_bin, "--jobs", "3", "--csv", sheet,
                      os.path.join(examples, "dol.check"), students],
                     capture_output=True, text=True, cwd=work)
got = run.stdout.splitlines()
if got != expected:
    failures.append("the report:\n  " + "\n  ".join(got) + "\nexpected:\n  " + "\n  ".join(expected))
if run.returncode != 1:
    failures.append(f"exit status {run.returncode} with failing circuits, not 1")
if snapshot() != before:
    failures.append("the check changed the students' folder")

rows = open(sheet, "rb").read().decode().split("\r\n")
wanted_rows = {
    "file,result,line,step,detail",
    f"{students}/ana.cir,pass,,,line 14: proved over all 16 states",
    f"{students}/erik.cir,fail,9,expect K1 on H1 on,\"K1 is off (after press S1, release S1)\"",
    f"{students}/emil.cir,not checked,,,no node file emil.ndt: the circuit has no wires",
}
if len(rows) != 15 or rows[-1] != "" or not wanted_rows <= set(rows):
    failures.append("the grade sheet:\n" + "\n".join(rows))

# One circuit passing, by its file: status 0; the same file twice with a job each.
dol = os.path.join(examples, "dol.cir")
for jobs in ("1", "2"):
    run = subprocess.run([check_bin, "--jobs", jobs, os.path.join(examples, "dol.check"), dol, dol],
                         capture_output=True, text=True)
    if run.returncode != 0 or run.stdout.splitlines()[-1] != "2 of 2 pass":
        failures.append(f"two passing circuits, {jobs} jobs: {run.returncode} {run.stdout}")

# Names beyond ASCII: the file's name as the disk holds it, in the report and the sheet.
others = os.path.join(work, "others")
os.mkdir(others)
for name in ("zo\u00eb", "\u03ba\u03cd\u03ba\u03bb\u03bf\u03c2"):
    circuits.write(os.path.join(others, name), dol_elements, dol_nodes)
# A name holding a 0 byte, as only a file written elsewhere can: its line stays whole.
circuits.write(os.path.join(others, "nul"), dol_elements + [["K\0" "2", 5, 0, 0, 0, 0]], dol_nodes)
sheet = os.path.join(work, "others.csv")
run = subprocess.run([check_bin, "--csv", sheet, os.path.join(examples, "dol.check"), others],
                     capture_output=True, text=True, encoding="utf-8")
expected = ["Direct-on-line starter", "zo\u00eb: pass" + proof,
            "\u03ba\u03cd\u03ba\u03bb\u03bf\u03c2: pass" + proof,
            "nul: pass (line 14: proved over all 16 states; note: contact K?2 has no coil K?2)",
            "3 of 3 pass"]
if sorted(run.stdout.splitlines()) != sorted(expected) or run.returncode != 0:
    failures.append(f"names beyond ASCII: {run.returncode}\n{run.stdout}")
rows = open(sheet, "rb").read().decode().split("\r\n")
if not {f"{others}/zo\u00eb.cir,pass,,,line 14: proved over all 16 states",
        f"{others}/nul.cir,pass,,,line 14: proved over all 16 states; note: contact K\0" "2 has "
        "no coil K\0" "2"} <= set(rows):
    failures.append("names beyond ASCII in the sheet:\n" + open(sheet, encoding="utf-8").read())

# The interlock: proved with it, found without it by the fewest presses.
rev_elements, rev_nodes = circuits.read(os.path.join(examples, "reverse"))
circuits.write(os.path.join(work, "bare"), circuits.without_interlock(rev_elements), rev_nodes)
never = os.path.join(work, "never.check")
open(never, "w").write("title Interlock\nnever K1 K2\n")
run = subprocess.run([check_bin, never, os.path.join(examples, "reverse.cir"),
                      os.path.join(work, "bare.cir")], capture_output=True, text=True)
expected = ["Interlock", "reverse: pass (line 2: proved over all 68 states)",
            "bare: fail: line 2, never K1 K2: both on after press S1, press S2", "1 of 2 pass"]
if run.stdout.splitlines() != expected or run.returncode != 1:
    failures.append(f"the interlock: {run.returncode}\n{run.stdout}")
run = subprocess.run([check_bin, "--depth", "1", never, os.path.join(work, "bare.cir")],
                     capture_output=True, text=True)
if run.stdout.splitlines()[0:2] != ["Interlock", "bare: pass (line 2: no fault found within 1 change)"]:
    failures.append(f"the interlock within one change: {run.stdout}")

# Errors: in the check, with its line, before any circuit is read; on the command line.
bad = os.path.join(work, "bad.check")
open(bad, "w").write("title A\npress S1\nexpect K1 maybe\n")
for args, message in [
        ([bad, dol], f"{bad}:3: expect wants on or off after K1, not maybe"),
        ([os.path.join(work, "none.check"), dol], f"{work}/none.check: File not found"),
        ([never], "talven-check: no circuit or folder to check"),
        (["--jobs", "0", never, dol], "talven-check: --jobs wants a number from 1 to 1024"),
        (["--depth", "x", never, dol], "talven-check: --depth wants a number from 0 to 1000"),
        (["--csv"], "talven-check: --csv needs a value"),
        (["--fast", never, dol], "talven-check: unknown option --fast")]:
    run = subprocess.run([check_bin] + args, capture_output=True, text=True)
    if run.returncode != 2 or run.stdout or run.stderr.splitlines()[0] != message:
        failures.append(f"{args}: {run.returncode} {run.stdout!r} {run.stderr!r}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
