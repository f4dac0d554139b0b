#!/usr/bin/env python3
"""A -pelorun run on generated projects with two libraries: 10,000 reads in
10 contigs, 100,000 reads in 100 contigs, and one contig of about 100 kb and
one of about 1 Mb (the custom-primer search should grow linearly):
wall time of the load and of everything after it (the set-up of templates,
libraries, pairs, model read and listings, then every contig's error model
and choice of experiments), and the peak memory of the run.

usage: bench/pelorun_setup_bench.py SORVEL MAKE_SAMPLE_PROJECT [WORKDIR]
"""
import os
import subprocess
import sys
import time

sorvel, maker = sys.argv[1:3]
work = sys.argv[3] if len(sys.argv) > 3 else "/tmp/sorvelPelorunBench"
print("nproc %d" % os.cpu_count())
for reads, contigs in ((10000, 10), (100000, 100), (1070, 1), (10700, 1)):
    project = os.path.join(work, "p%d" % reads)
    edit = os.path.join(project, "edit_dir")
    if not os.path.exists(os.path.join(edit, "sample.fasta.screen.ace.1")):
        subprocess.run([maker, "--out", project, "--reads", str(reads), "--contigs", str(contigs), "--library",
                        "libA:2000:200", "--library", "libB:5000:400", "--scaffolds", str(max(1, contigs // 5)),
                        "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, HOME=project,
               SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    start = time.monotonic()
    child = subprocess.Popen([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    loaded = None
    for line in child.stderr:
        if line.startswith("Total reads in assembly"):
            loaded = time.monotonic()
    _, status, usage = os.wait4(child.pid, 0)
    end = time.monotonic()
    peak = usage.ru_maxrss  # of this run alone
    if os.waitstatus_to_exitcode(status) != 0 or loaded is None:
        sys.exit("the run on %d reads failed" % reads)
    print("%7d reads in %3d contigs: load %6.2f s, the run after it %6.2f s, peak memory %5d MB"
          % (reads, contigs, loaded - start, end - loaded, peak // 1024))
