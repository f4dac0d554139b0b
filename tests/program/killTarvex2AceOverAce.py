#!/usr/bin/env python3
"""-tarvex2Ace with -newAceFileName naming an ace file that is already there,
killed with SIGKILL while it names its outputs: half the kills come at once
when the list of balls has its name (the ball is named before it, the ace
file not yet), the others at random moments of the naming, which
SORVEL_TEST_NAMING_PAUSE_MS slows down.

After each kill the inputs are as they were (the older ace file, or the
run's whole new one), no file is left partial, and a rerun gives exactly
the files of an undisturbed run: the same ball under the same number, its
list, and the ace file that names it; no other ball and no temporary.

usage: killTarvex2AceOverAce.py SORVEL SORVEL_HOME WORKDIR [KILLS]
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

sorvel, home, work = sys.argv[1:4]
kills = int(sys.argv[4]) if len(sys.argv) > 4 else 8
rng = random.Random(int(os.environ.get("SORVEL_KILL_SEED", "81")))
pause_ms = 60
failures = []

DATES = [re.compile(rb"\d{6}[:.]\d{6}"), re.compile(rb"\d\d/\d\d/\d\d \d\d:\d\d:\d\d"),
         re.compile(rb"[A-Z][a-z][a-z] [A-Z][a-z][a-z] +\d+ \d\d:\d\d:\d\d \d{4}")]


def check(condition, message):
    if not condition:
        failures.append(message)


def normal(data):
    for pattern in DATES:
        data = pattern.sub(b"D", data)
    return data


def is_temporary(name):
    return name.startswith(".sorvelTmp.") or name.startswith(".sorvelNaming.") or name.startswith("addNewReads.")


def is_log(name):
    return name.endswith(".out") or name == "auto.fof"


def make_project(directory):
    shutil.rmtree(directory, ignore_errors=True)
    edit, phd = os.path.join(directory, "edit_dir"), os.path.join(directory, "phd_dir")
    for d in (edit, phd, os.path.join(directory, "phdball_dir"), os.path.join(directory, "home")):
        os.makedirs(d)
    open(os.path.join(directory, "home", ".sorvelrc"), "w").write("")
    # the mapper's pairs over chr1, every seventh with its second mate not placed
    r = random.Random(17)
    code = {b: chr(33 + 6 * i) for i, b in enumerate("ACGT")}
    lines = ["Settings: max used read length 100, seed 4", ".cref file: g.cref", "# Run date:time 261213:000000",
             ">chr1  COORDS:1-1000000", ">chr2  COORDS:1000001-1100000", "START_ALIGNMENTS 1"]
    for n in range(6000):
        pos = r.randint(1, 999000)
        mate = pos + r.randint(150, 400) if n % 7 else 0
        read1 = "".join(r.choice("ACGT") for _ in range(100))
        read2 = "".join(r.choice("ACGT") for _ in range(100))
        lines.append("p%d 0 1 100 %d %s %s 0 100 1 %d %s %s" % (
            n, pos, "".join(code[b] for b in read1), "I" * 100, mate, "".join(code[b] for b in read2), "5" * 100))
    lines.append("END_ALIGNMENTS")
    open(os.path.join(edit, "pairs.out"), "w").write("\n".join(lines) + "\n")
    open(os.path.join(edit, "files.fof"), "w").write("pairs.out\n")
    # the windows, each a contig of one read
    windows = [(w * 120000 + 1, w * 120000 + 2500) for w in range(8)]
    open(os.path.join(edit, "windows.txt"), "w").write("".join("chr1 %d-%d\n" % w for w in windows))
    time_text = "Thu Jan  1 00:00:00 2026"
    ace = ["AS %d %d" % (len(windows), len(windows)), ""]
    for a, b in windows:
        name = "chr1_%d_%d" % (a, b)
        seq = "".join(r.choices("ACGT", k=b - a + 1))
        read = name + "_ref"
        chunks = [seq[i:i + 50] for i in range(0, len(seq), 50)]
        ace += ["CO %s %d 1 1 U" % (name, len(seq))] + chunks + ["", "BQ"]
        ace += [" ".join(["40"] * min(50, len(seq) - i)) for i in range(0, len(seq), 50)] + [""]
        ace += ["AF %s U 1" % read, "BS 1 %d %s" % (len(seq), read), "", "RD %s %d 0 0" % (read, len(seq))]
        ace += chunks + ["", "QA 1 %d 1 %d" % (len(seq), len(seq)),
                         "DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: %s" % (read, read, time_text), ""]
        with open(os.path.join(phd, read + ".phd.1"), "w") as f:
            f.write("BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s\nTIME: %s\n\nEND_COMMENT\n\n"
                    "BEGIN_DNA\n" % (read, read, time_text))
            f.write("".join("%s 40 %d\n" % (c.lower(), 10 * i + 5) for i, c in enumerate(seq)))
            f.write("END_DNA\n\nEND_SEQUENCE\n")
    text = "\n".join(ace) + "\n"
    open(os.path.join(edit, "windows.ace"), "w").write(text)
    # the user's older ace file, which the run is asked to write over
    open(os.path.join(edit, "windows.ace.1"), "w").write(text)


def snapshot(root):
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            files[os.path.relpath(path, root)] = open(path, "rb").read()
    return files


def changed(root, before):
    """What is there now that was not, or differs: relative path -> contents; logs left out."""
    return {p: d for p, d in snapshot(root).items() if before.get(p) != d and not is_log(os.path.basename(p))}


def start(directory, pause=0):
    env = dict(os.environ, HOME=os.path.join(directory, "home"), SORVEL_HOME=home)
    env.pop("SORVEL_PARAMETERS", None)
    env.pop("SORVEL_TEST_NAMING_PAUSE_MS", None)
    if pause:
        env["SORVEL_TEST_NAMING_PAUSE_MS"] = str(pause)
    return subprocess.Popen([sorvel, "-tarvex2Ace", "files.fof", "-tarvexLocations", "windows.txt", "-ace",
                             "windows.ace", "-newAceFileName", "windows.ace.1"],
                            cwd=os.path.join(directory, "edit_dir"), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def wait_for(process, condition):
    while process.poll() is None:
        if condition():
            return True
        time.sleep(0.001)
    return False


directory = os.path.join(work, "project")
make_project(directory)
before = snapshot(directory)
process = start(directory)
_, err = process.communicate()
check(process.returncode == 0, "undisturbed: status %d %s" % (process.returncode, err[-600:]))
reference = {p: normal(d) for p, d in changed(directory, before).items()}
check(sorted(reference) == ["edit_dir/tempPhdBall.fof", "edit_dir/windows.ace.1", "phdball_dir/phd.ball.1"],
      "undisturbed: wrote %s" % sorted(reference))

inputs_intact = partial = reruns_equal = 0
for n in range(kills):
    make_project(directory)
    before = snapshot(directory)
    process = start(directory, pause_ms)
    balls = os.path.join(directory, "phdball_dir")
    edit = os.path.join(directory, "edit_dir")
    if n % 2 == 0:
        label = "kill %d when the list has its name" % n
        check(wait_for(process, lambda: os.path.exists(os.path.join(edit, "tempPhdBall.fof"))),
              "%s: the run ended before it named its list" % label)
    else:
        check(wait_for(process, lambda: any(f.startswith(".sorvelNaming.") for f in os.listdir(balls))),
              "kill %d: the run ended before it named its outputs" % n)
        delay = rng.uniform(0.0, 8 * pause_ms / 1000.0)
        time.sleep(delay)
        label = "kill %d %.3f s into the naming" % (n, delay)
    process.send_signal(signal.SIGKILL)
    process.communicate()

    left = changed(directory, before)
    intact = all(open(os.path.join(edit, f), "rb").read() == before["edit_dir/" + f]
                 for f in ("windows.ace", "windows.txt", "files.fof", "pairs.out"))
    older_ace = "edit_dir/windows.ace.1" not in left
    intact = intact and (older_ace or normal(left["edit_dir/windows.ace.1"]) == reference["edit_dir/windows.ace.1"])
    inputs_intact += intact
    check(intact, "%s: an input or the older ace file is not as it was" % label)
    for path, data in left.items():
        if is_temporary(os.path.basename(path)):
            continue
        whole = reference.get(path) == normal(data)
        partial += not whole
        check(whole, "%s: %s is no whole file of an undisturbed run (%d bytes)" % (label, path, len(data)))

    after_kill = snapshot(directory)
    process = start(directory)
    _, err = process.communicate()
    check(process.returncode == 0, "%s rerun: status %d %s" % (label, process.returncode, err[-600:]))
    final = {p: normal(d) for p, d in changed(directory, before).items()}
    temporaries = sorted(p for p in final if is_temporary(os.path.basename(p)))
    check(not temporaries, "%s: temporaries after the rerun: %s" % (label, temporaries))
    # a killed run that saved its ace file was whole: the rerun then writes
    # the next ball, and the ace file names that one
    if older_ace:
        equal = final == reference
        check(equal, "%s: the rerun's files differ from an undisturbed run's: %s" % (
            label, sorted(p for p in set(final) | set(reference) if final.get(p) != reference.get(p))))
    else:
        ball2 = final.get("phdball_dir/phd.ball.2")
        equal = ball2 == reference["phdball_dir/phd.ball.1"] and b"phd.ball.2" in final.get("edit_dir/windows.ace.1", b"")
        check(equal, "%s: the rerun after a whole run did not add the next ball" % label)
    reruns_equal += equal
    print("%s: left %s; rerun %s" % (label, sorted(p for p in left if not is_temporary(os.path.basename(p))),
                                      "equal" if equal else "differs"))

print("-tarvex2Ace over an existing ace file: %d kills, inputs intact %d, partial files %d, reruns equal %d"
      % (kills, inputs_intact, partial, reruns_equal))
shutil.rmtree(directory, ignore_errors=True)
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
