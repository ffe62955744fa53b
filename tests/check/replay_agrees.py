#!/usr/bin/env python3
"""talven-check answers as the windowed run does: for each circuit and check of a table,
a talven-replay script is made that clicks the same buttons where the circuit has them,
moves the clock as the waits do and reads the colour of every load the check expects;
the check and the replay must pass alike, or fail at the same line of the check. A
forbidden state that a never finds is replayed by its path and must show.
    replay_agrees.py TALVEN_CHECK TALVEN_REPLAY SOURCE_DIR"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import circuits  # noqa: E402

check_bin, replay_bin, source = (os.path.abspath(a) for a in sys.argv[1:4])
examples = os.path.join(source, "examples")
work = tempfile.mkdtemp()
failures = []
INPUTS = {3, 6, 7, 11, 14, 15}
LOADS = set(range(16, 32))


def words(line):
    return re.split(r"\s+", re.sub(r"(^|\s)#.*", "", line).strip())


def replay_of(elements, steps):
    """The replay of (check line, words) steps on the circuit, with the check line of
    each replay line that can fail."""
    out, lines = ["key Space", "open circuit", "move 200 4", "press left", "move 200 20",
                  "release", "move 600 200", "wait 2000"], {}
    for line, w in steps:
        if w[0] in ("press", "release"):
            for n, x, y, d, k, t in elements:
                if n == w[1] and k in INPUTS:
                    out += [f"click {115 + 70 * x} {45 + 36 * y}", "move 600 200", "wait 2000"]
        elif w[0] == "wait":
            left = round(float(w[1]) * 100)
            while left > 0:
                out += [f"advance {min(left, 100) / 100}", "wait 2000"]
                left -= min(left, 100)
        elif w[0] in ("expect", "show"):
            pairs = zip(w[1::2], w[2::2]) if w[0] == "expect" else ((n, "on") for n in w[1:])
            for name, state in pairs:
                for n, x, y, d, k, t in elements:
                    if n == name and k in LOADS:
                        box = f"{90 + 70 * x} {33 + 36 * y} {130 + 70 * x} {62 + 36 * y}"
                        out.append(f"expect count {box} 2 " + ("20 2000" if state == "on" else "0 0"))
                        lines[len(out)] = line
    out += ["type q", "move 70 4", "press left", "move 70 56", "release"]
    return "\n".join(out) + "\n", lines


def agree(label, stem, check):
    elements, _ = circuits.read(stem)
    text = open(check).read().splitlines()
    steps = [(i + 1, words(t)) for i, t in enumerate(text) if words(t) != [""]]
    steps = [(i, w) for i, w in steps if w[0] != "title"]
    run = subprocess.run([check_bin, check, stem + ".cir"], capture_output=True, text=True)
    verdict = run.stdout.splitlines()[-2]
    failed = re.match(r"[^:]*: fail: line (\d+), (\S+)", verdict)
    if failed and failed.group(2) == "never":
        # The path the search found, replayed up to the state it forbids.
        line = int(failed.group(1))
        path = verdict.split(" after ", 1)[1].split(", ")
        never = [w for i, w in steps if i == line][0]
        steps = [(line, p.split(" ")) for p in path] + [(line, ["show"] + never[1:])]
    else:
        steps = [(i, w) for i, w in steps if w[0] != "never"]
    script, lines = replay_of(elements, steps)
    stage = os.path.join(work, label)
    os.mkdir(stage)
    for ext in ("cir", "ndt"):
        if os.path.exists(f"{stem}.{ext}"):
            open(os.path.join(stage, "circuit." + ext), "wb").write(open(f"{stem}.{ext}", "rb").read())
    open(os.path.join(stage, "check.replay"), "w").write(script)
    shown = subprocess.run([replay_bin, "check.replay"], capture_output=True, text=True, cwd=stage)
    if failed and failed.group(2) == "never":
        if shown.returncode != 0:
            failures.append(f"{label}: the never's path does not show its state: {shown.stderr}")
        return
    if shown.returncode not in (0, 4):
        failures.append(f"{label}: the replay did not run: {shown.returncode} {shown.stderr}")
        return
    at = re.match(r"check\.replay:(\d+):", shown.stderr)
    replay_line = lines.get(int(at.group(1))) if at else None
    check_line = int(failed.group(1)) if failed else None
    if replay_line != check_line:
        failures.append(f"{label}: the check says '{verdict}', the replay '{shown.stderr.strip()}'")


def variant(label, elements, nodes):
    path = os.path.join(work, label + "-circuit")
    circuits.write(path, elements, nodes)
    return path


dol = circuits.read(os.path.join(examples, "dol"))
rev = circuits.read(os.path.join(examples, "reverse"))
never = os.path.join(work, "never.check")
open(never, "w").write("never K1 K2\n")
cases = [(name, os.path.join(examples, name), os.path.join(examples, name + ".check"))
         for name in ("dol", "reverse", "stardelt", "stairs", "flasher", "alarm")]
cases += [
    ("no-holding-contact", variant("a", circuits.without(dol[0], {(1, 2)}), dol[1]),
     os.path.join(examples, "dol.check")),
    ("stop-open-at-rest", variant("b", circuits.renamed_kind(dol[0], "S0", 7), dol[1]),
     os.path.join(examples, "dol.check")),
    ("no-interlock", variant("c", circuits.without_interlock(rev[0]), rev[1]),
     os.path.join(examples, "reverse.check")),
    ("no-interlock-never", os.path.join(work, "c-circuit"), never),
]
for label, stem, check in cases:
    agree(label, stem, check)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
