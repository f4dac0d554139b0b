#!/usr/bin/env python3
"""-removeReads (10,000 of 100,000 reads, each into its own contig) and
-addNewReadsFromPhdBall (1,000 and 10,000 simulated reads, with the trindle
stand-in) against their peer, a load and save of the same project
(-complementContigs with an empty list), run alternately: the median wall
time of each over the rounds and the ratios the goals name.

usage: bench/remove_add_reads_ratio_bench.py BUILD_DIR [--rounds N] [--work DIR] [--reads N]
"""
import argparse
import glob
import os
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--work", default="/tmp/sorvelRemoveAddBench")
parser.add_argument("--reads", type=int, default=100000)
args = parser.parse_args()
build = os.path.abspath(args.build)
sorvel = os.path.join(build, "src", "program", "sorvel")
here = os.path.dirname(os.path.abspath(__file__))
project = os.path.join(args.work, "p%d" % args.reads)
edit = os.path.join(project, "edit_dir")
ace = "sample.fasta.screen.ace.1"
if not os.path.exists(os.path.join(edit, ace)):
    subprocess.run([os.path.join(build, "tools", "make-sample-project", "make-sample-project"), "--out", project,
                    "--reads", str(args.reads), "--contigs", str(max(1, args.reads // 1000)), "--no-chromats"],
                   check=True, stdout=subprocess.DEVNULL)
with open(os.path.join(edit, ".sorvelrc"), "w") as f:
    f.write("sorvel.fullPathnameOfTrindle: %s/bin/trindle\n" % build)
open(os.path.join(edit, "empty.list"), "w").close()
names = [line.split()[1] for line in open(os.path.join(edit, ace)) if line.startswith("RD ")]
with open(os.path.join(edit, "remove.list"), "w") as f:
    f.write("".join(n + "\n" for n in names[9::10]))
for n in (1000, 10000):
    sim = os.path.join(args.work, "sim%d" % n)
    if not os.path.exists(os.path.join(sim, "readsList")):
        subprocess.run(["python3", os.path.join(here, "..", "tests", "addreads", "simulate_added_reads.py"), ace, sim,
                        "--reads", str(n), "--seed", str(n)], cwd=edit, check=True, stdout=subprocess.DEVNULL)

RUNS = {
    "load+save": ["-complementContigs", "empty.list"],
    "-removeReads 10k": ["-removeReads", "remove.list", "-newAceFileName", "removed.ace"],
    "-addNewReadsFromPhdBall 1k": ["-addNewReadsFromPhdBall", "-readsList", os.path.join(args.work, "sim1000", "readsList"),
                                   "-phdBall", os.path.join(args.work, "sim1000", "reads.ball")],
    "-addNewReadsFromPhdBall 10k": ["-addNewReadsFromPhdBall", "-readsList",
                                    os.path.join(args.work, "sim10000", "readsList"), "-phdBall",
                                    os.path.join(args.work, "sim10000", "reads.ball")],
}
load = os.getloadavg()
print("nproc %d, load average %.2f %.2f %.2f, %d rounds, project of %d reads" % (
    os.cpu_count(), load[0], load[1], load[2], args.rounds, args.reads))
times = {k: [] for k in RUNS}
for _ in range(args.rounds):
    for name, options in RUNS.items():
        for pattern in ("sample.fasta.screen.ace.[2-9]*", "removed.ace*", "addNewReads.*", "sample.*.out",
                        "../phdball_dir/phd.ball.[2-9]*"):
            for f in glob.glob(os.path.join(edit, pattern)):
                os.remove(f)
        start = time.monotonic()
        r = subprocess.run([sorvel] + options + ["-ace", ace], cwd=edit, env=dict(os.environ, HOME=edit),
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            raise SystemExit("%s failed: %s" % (name, r.stderr[-500:]))
        times[name].append(time.monotonic() - start)
median = {k: statistics.median(v) for k, v in times.items()}
for name in RUNS:
    print("%-30s %7.2f s  %5.2fx a load+save" % (name, median[name], median[name] / median["load+save"]))
print("adding 10k reads / adding 1k: %.2fx" % (median["-addNewReadsFromPhdBall 10k"] / median["-addNewReadsFromPhdBall 1k"]))
