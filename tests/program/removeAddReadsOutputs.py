#!/usr/bin/env python3
"""-removeReads and -addNewReadsFromPhdBall on a small generated project, the
same kind the timing runs use: every tenth read removed (each into its own
contig), simulated reads added with the trindle stand-in. The ace files they
write must be exactly the kept ones, but for the run's date and time and the
place of its files: their digests are in removeAddReadsOutputs.sha256.

usage: removeAddReadsOutputs.py SORVEL MAKE_SAMPLE_PROJECT TRINDLE SIMULATE_ADDED_READS WORK [--print]
With --print the digests are printed in the kept file's form instead of checked.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys

sorvel, make_project, trindle, simulate, work = (os.path.abspath(a) for a in sys.argv[1:6])
print_only = "--print" in sys.argv[6:]
here = os.path.dirname(os.path.abspath(__file__))

shutil.rmtree(work, ignore_errors=True)
project = os.path.join(work, "p")
edit = os.path.join(project, "edit_dir")
ace = "sample.fasta.screen.ace.1"
subprocess.run([make_project, "--out", project, "--reads", "3000", "--contigs", "3", "--no-chromats"], check=True,
               stdout=subprocess.DEVNULL)
with open(os.path.join(edit, ".sorvelrc"), "w") as f:
    f.write("sorvel.fullPathnameOfTrindle: %s\n" % trindle)
names = [line.split()[1] for line in open(os.path.join(edit, ace)) if line.startswith("RD ")]
with open(os.path.join(edit, "remove.list"), "w") as f:
    f.write("".join(n + "\n" for n in names[9::10]))
sim = os.path.join(work, "sim")
subprocess.run(["python3", simulate, ace, sim, "--reads", "400", "--seed", "400"], cwd=edit, check=True,
               stdout=subprocess.DEVNULL)

env = dict(os.environ, HOME=edit, SORVEL_HOME=edit)
runs = [
    ("removeReads", ["-removeReads", "remove.list", "-newAceFileName", "removed.ace"], "removed.ace"),
    ("addNewReadsFromPhdBall", ["-addNewReadsFromPhdBall", "-readsList", os.path.join(sim, "readsList"), "-phdBall",
                                os.path.join(sim, "reads.ball")], "sample.fasta.screen.ace.2"),
]
# the run's date and time, as the whole-assembly items and tags write it, and
# the place of this run's files
stamp = re.compile(rb"\b\d{6}\.\d{6}\b")
digests = {}
for name, options, output in runs:
    r = subprocess.run([sorvel] + options + ["-ace", ace], cwd=edit, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit("%s failed with status %d: %s" % (name, r.returncode, r.stderr.decode(errors="replace")[-2000:]))
    with open(os.path.join(edit, output), "rb") as f:
        digests[name] = hashlib.sha256(stamp.sub(b"DATE", f.read()).replace(work.encode(), b"WORK")).hexdigest()

if print_only:
    for name, _, _ in runs:
        print(name, digests[name])
    sys.exit(0)
kept = dict(line.split() for line in open(os.path.join(here, "removeAddReadsOutputs.sha256")) if line.strip())
failed = False
for name, _, output in runs:
    if digests[name] != kept.get(name):
        print("%s wrote a different %s: digest %s, kept %s" % (name, output, digests[name], kept.get(name)))
        failed = True
if failed:
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("both outputs as kept")
