#!/usr/bin/env python3
"""Two batch runs started in the same second on one ace file, in one
directory: each names its report by the date and time of its start, so both
would get the same name. The later run must take the next free name (_2)
and leave the earlier run's report alone: both reports are whole, each holds
only its own run, and each mode's list file names its own report.

The second run is started as soon as the first run's report is there, at the
start of a second; a pair that still fell into two seconds is run again (for
up to four minutes: a busy machine may start a program slowly), every other
time with both runs started together.

usage: sameSecondRuns.py SORVEL MAKE_SAMPLE_PROJECT SOURCE_DIR WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys
import time

sorvel, maker, source, work = sys.argv[1:5]
failures = []
ace = "sample.fasta.screen.ace.1"
STAMP = re.compile(r"\.(\d{6}\.\d{6})(_\d+)?\.out$")


def check(condition, message):
    if not condition:
        failures.append(message)


shutil.rmtree(work, ignore_errors=True)
subprocess.run([maker, "--out", work, "--reads", "200", "--contigs", "3", "--read-length", "500", "--no-chromats"],
               check=True, stdout=subprocess.DEVNULL)
edit = os.path.join(work, "edit_dir")
# SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
env = dict(os.environ, HOME=work, SORVEL_HOME=source)
env.pop("SORVEL_PARAMETERS", None)


def unpadded_length(contig):
    length, inside = 0, False
    for line in open(os.path.join(edit, ace)):
        if line.startswith("CO "):
            inside = line.split()[1] == contig
            continue
        if inside:
            if not line.strip():
                if length:
                    break
                continue
            length += len(line.strip().replace("*", ""))
    return length


end1 = unpadded_length("Contig1")
with open(os.path.join(edit, "gap.txt"), "w") as f:
    f.write("gap1 Contig1 %d-%d -> Contig2 100-400 <- smallest\n" % (end1 - 400, end1 - 100))
with open(os.path.join(edit, "contigs.txt"), "w") as f:
    f.write("Contig3\n")


def opened_log(err):
    """The report a run announces on standard error."""
    found = re.findall(r"^opened file (\S+) for output$", err, re.M)
    return found[0] if found else None


def pelorun_log(err):
    found = re.findall(r"^output in (\S+)$", err, re.M)
    return found[0] if found else None


# mode: (arguments, how its report is found, what its whole report holds,
# its list file)
MODES = {
    "-pelorun": (["-pelorun", "-ace", ace], pelorun_log,
                 ["-pelorun -ace", "(END OF PARAMETERS)", "printing experiment summary files:"], "pelorun.fof"),
    "-autoPCRAmplify": (["-autoPCRAmplify", "gap.txt", "-ace", ace], opened_log,
                        ["-autoPCRAmplify gap.txt", "looking for pcr primer pair for transcript gap1"],
                        "autoPCRAmplify.fof"),
    "-complementContigs": (["-complementContigs", "contigs.txt", "-ace", ace], opened_log,
                           ["writing new ace file sample.fasta.screen.ace.2\n"], "auto.fof"),
}


def clean():
    for name in os.listdir(edit):
        if name not in (ace, "gap.txt", "contigs.txt", "sorvelrc"):
            path = os.path.join(edit, name)
            if os.path.isfile(path):
                os.remove(path)


def start(mode, label):
    args = MODES[mode][0]
    out = open(os.path.join(work, label + ".stdout"), "w")
    err = open(os.path.join(work, label + ".stderr"), "w+")
    return subprocess.Popen([sorvel] + args, cwd=edit, env=env, stdout=out, stderr=err), err


def reports():
    return {n for n in os.listdir(edit) if n.endswith(".out")}


def run_pair(first, second, wait_for_report):
    """Both runs, the second started within the first's second; None when
    the two fell into different seconds. The second run is started once the
    first run's report is there, or at once when not wait_for_report: on a
    busy machine a run may take more than a second to name its report, and
    two runs started together then still share their second."""
    clean()
    # the start of a second
    time.sleep(1.0 - time.time() % 1.0 + 0.02)
    p1, err1 = start(first, "first")
    deadline = time.time() + (0.9 if wait_for_report else 0.0)
    while not reports() and time.time() < deadline and p1.poll() is None:
        time.sleep(0.005)
    p2, err2 = start(second, "second")
    results = []
    for p, err, mode in ((p1, err1, first), (p2, err2, second)):
        p.wait(timeout=600)
        err.seek(0)
        text = err.read()
        err.close()
        results.append((mode, p.returncode, text, MODES[mode][1](text)))
    stamps = {STAMP.search(log).group(1) for _, _, _, log in results if log and STAMP.search(log)}
    return results if len(stamps) == 1 else None


for first, second in (("-pelorun", "-autoPCRAmplify"), ("-autoPCRAmplify", "-pelorun"),
                      ("-autoPCRAmplify", "-autoPCRAmplify"), ("-pelorun", "-complementContigs")):
    label = "%s then %s" % (first, second)
    # on a busy machine a pair may need several tries to fall into one second
    results = None
    give_up = time.time() + 240
    tries = 0
    while not results and time.time() < give_up:
        results = run_pair(first, second, tries % 2 == 0)
        tries += 1
    if not results:
        failures.append(label + ": the two runs never started in one second")
        continue
    logs = []
    for mode, status, err, log in results:
        check(status == 0, "%s: %s ended with status %d: %s" % (label, mode, status, err[-500:]))
        check(log is not None, "%s: %s names no report: %s" % (label, mode, err[-500:]))
        logs.append(log)
    if None in logs:
        continue
    check(logs[0] != logs[1], "%s: both runs wrote %s" % (label, logs[0]))
    for (mode, _, _, log), other in zip(results, (results[1][0], results[0][0])):
        text = open(os.path.join(edit, log)).read()
        for wanted in MODES[mode][2]:
            check(wanted in text, "%s: the report %s of %s has no %r" % (label, log, mode, wanted))
        # the run header, in the modes that write one
        headers = 1 if mode != "-complementContigs" else 0
        check(text.count("command line:\n") == headers,
              "%s: the report %s of %s holds %d run headers" % (label, log, mode, text.count("command line:\n")))
        if other != mode:
            check(MODES[other][2][0] not in text, "%s: the report %s of %s holds %s" % (label, log, mode, other))
    if first != second:
        # each list file names its own run's report
        for mode, _, _, log in results:
            listed = open(os.path.join(edit, MODES[mode][3])).read().splitlines()
            check(listed[:1] == [log], "%s: %s names %s, not %s" % (label, MODES[mode][3], listed[:1], log))
    # a pelorun run's other files carry its report's name
    for mode, _, _, log in results:
        if mode == "-pelorun":
            base = log[:-len(".out")]
            listed = open(os.path.join(edit, "pelorun.fof")).read().splitlines()
            check(all(name.startswith(base + ".") for name in listed),
                  "%s: pelorun.fof names %s for the base %s" % (label, listed, base))
            check(os.path.exists(os.path.join(edit, base + ".nav")), "%s: no %s.nav" % (label, base))

for failure in failures:
    print("FAILED: " + failure)
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
