#!/usr/bin/env python3
"""The set-up of a -pelorun run (templates, libraries, pairs, model read,
listings, summary files; the per-contig engine chooses nothing yet) on
generated projects of 10,000 and 100,000 reads with two libraries: wall time
of the load and of everything after it, and the peak memory of the run.

usage: bench/pelorun_setup_bench.py SORVEL MAKE_SAMPLE_PROJECT [WORKDIR]
"""
import os
import resource
import subprocess
import sys
import time

sorvel, maker = sys.argv[1:3]
work = sys.argv[3] if len(sys.argv) > 3 else "/tmp/sorvelPelorunBench"
print("nproc %d" % os.cpu_count())
for reads, contigs in ((10000, 10), (100000, 100)):
    project = os.path.join(work, "p%d" % reads)
    edit = os.path.join(project, "edit_dir")
    if not os.path.exists(os.path.join(edit, "sample.fasta.screen.ace.1")):
        subprocess.run([maker, "--out", project, "--reads", str(reads), "--contigs", str(contigs), "--library",
                        "libA:2000:200", "--library", "libB:5000:400", "--scaffolds", str(contigs // 5),
                        "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, HOME=project, SORVEL_HOME=project)
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    child = subprocess.Popen([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    loaded = None
    for line in child.stderr:
        if line.startswith("Total reads in assembly"):
            loaded = time.monotonic()
    child.wait()
    end = time.monotonic()
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if child.returncode != 0 or loaded is None:
        sys.exit("the run on %d reads failed" % reads)
    print("%7d reads: load %6.2f s, set-up and the rest %6.2f s, peak memory %5d MB%s"
          % (reads, loaded - start, end - loaded, peak // 1024, "" if peak > before else " (max of runs)"))
