#!/usr/bin/env python3
"""-pelorun on generated projects with known gaps (the generator's
--scaffolds and --gap, and its layout.txt): the neighbour found across
every gap is the generator's, from both sides, and every estimated gap size
lies within one insert-size standard deviation of the true gap.

usage: checkPelorunGaps.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

sorvel, maker, work = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


for gap, seed in ((300, 1), (800, 7)):
    shutil.rmtree(work, ignore_errors=True)
    subprocess.run([maker, "--out", work, "--reads", "3000", "--contigs", "6", "--library", "libA:3000:300",
                    "--library", "libB:5000:500", "--scaffolds", "2", "--gap", str(gap), "--seed", str(seed), "--depth", "20",
                    "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
    edit = os.path.join(work, "edit_dir")
    env = dict(os.environ, HOME=work, SORVEL_HOME=work)
    env.pop("SORVEL_PARAMETERS", None)
    r = subprocess.run([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(r.returncode == 0, "status %d: %s" % (r.returncode, r.stderr[-500:]))
    out = open(os.path.join(edit, open(os.path.join(edit, "pelorun.fof")).readline().strip())).read()
    sds = []
    expected = set()
    for line in open(os.path.join(edit, "layout.txt")):
        words = line.split()
        if words[0] == "library":
            sds.append(int(words[3]))
        elif words[0] == "scaffold":
            chain = words[2:]
            for a, b in zip(chain, chain[1:]):
                endA = ("Left" if a.endswith("c") else "Right", a.rstrip("c"))
                endB = ("Right" if b.endswith("c") else "Left", b.rstrip("c"))
                expected.add(frozenset((endA, endB)))
    found = {}
    for m in re.finditer(r"^(Left|Right) end of (\S+) has (\d+) fwd/rev pairs connecting it to\n(Left|Right) end of (\S+) "
                         r"with gap size (-?\d+) ", out, re.M):
        pair = frozenset(((m.group(1), m.group(2)), (m.group(4), m.group(5))))
        found.setdefault(pair, []).append(int(m.group(6)))
    check(set(found) == expected, "gap %d: neighbours %s, layout %s" % (gap, sorted(map(sorted, found)),
                                                                          sorted(map(sorted, expected))))
    sd = min(sds)
    for pair, sizes in found.items():
        for size in sizes:
            check(abs(size - gap) <= sd, "gap %d: %s estimated %d (sd %d)" % (gap, sorted(pair), size, sd))
    print("gap %d: %s" % (gap, {tuple(sorted(p)): s for p, s in found.items()}))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
