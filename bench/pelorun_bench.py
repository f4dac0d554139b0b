#!/usr/bin/env python3
"""-pelorun against its peer, a load and save of the same project
(-complementContigs with an empty list), run alternately on generated
projects of 10,000 reads in 10 contigs at depths 3, 6 and 12 with one
library (3 kb) and with two (2 kb and 5 kb): the median wall time of each
over the rounds and their ratio. With a second sorvel (an earlier build) it
runs too, in the same alternation, for a before/after.

usage: bench/pelorun_bench.py SORVEL MAKE_SAMPLE_PROJECT [--rounds N] [--before SORVEL]
                              [--work DIR] [--reads N] [--only depth3_1lib,...]
"""
import argparse
import os
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("sorvel")
parser.add_argument("maker")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--before")
parser.add_argument("--work", default="/tmp/sorvelPelorunBench")
parser.add_argument("--reads", type=int, default=10000)
parser.add_argument("--only")
args = parser.parse_args()
# the programs run inside each project's edit_dir: a path given relative to
# where the bench was started must still find them
args.sorvel = os.path.abspath(args.sorvel)
args.maker = os.path.abspath(args.maker)
if args.before:
    args.before = os.path.abspath(args.before)

CONFIGS = {
    "depth3_1lib": (3, ["s3k:3000:300"]),
    "depth6_1lib": (6, ["s3k:3000:300"]),
    "depth6_2lib": (6, ["libA:2000:200", "libB:5000:400"]),
    "depth12_1lib": (12, ["s3k:3000:300"]),
    "depth12_2lib": (12, ["libA:2000:200", "libB:5000:400"]),
}
home = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
load = os.getloadavg()
print("nproc %d, load average %.2f %.2f %.2f, %d rounds" % (os.cpu_count(), load[0], load[1], load[2], args.rounds))


def timed(command, cwd, project):
    start = time.monotonic()
    r = subprocess.run(command, cwd=cwd, env=dict(os.environ, HOME=project, SORVEL_HOME=home),
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise SystemExit("%s failed: %s" % (" ".join(command), r.stderr[-500:]))
    return time.monotonic() - start


for name, (depth, libraries) in CONFIGS.items():
    if args.only and name not in args.only.split(","):
        continue
    project = os.path.join(args.work, "%s_%d" % (name, args.reads))
    edit = os.path.join(project, "edit_dir")
    ace = "sample.fasta.screen.ace.1"
    if not os.path.exists(os.path.join(edit, ace)):
        command = [args.maker, "--out", project, "--reads", str(args.reads), "--contigs", str(max(1, args.reads // 1000)),
                   "--depth", str(depth), "--scaffolds", "1", "--no-chromats"]
        for library in libraries:
            command += ["--library", library]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    open(os.path.join(edit, "empty.list"), "w").close()
    runs = {"pelorun": [], "peer": []}
    if args.before:
        runs["before"] = []
    for _ in range(args.rounds):
        for kind in runs:
            for f in os.listdir(edit):
                if f.startswith("sample.") and f != ace and not f.endswith(".list"):
                    os.remove(os.path.join(edit, f))
            if kind == "peer":
                command = [args.sorvel, "-complementContigs", "empty.list", "-ace", ace]
            else:
                command = [args.before if kind == "before" else args.sorvel, "-pelorun", "-ace", ace]
            runs[kind].append(timed(command, edit, project))
    peer = statistics.median(runs["peer"])
    line = "%-13s load+save %6.2f s  -pelorun %7.2f s  ratio %6.1fx" % (
        name, peer, statistics.median(runs["pelorun"]), statistics.median(runs["pelorun"]) / peer)
    if args.before:
        line += "  (before: %7.2f s, %6.1fx)" % (statistics.median(runs["before"]),
                                                 statistics.median(runs["before"]) / peer)
    print(line, flush=True)
