#!/usr/bin/env python3
"""-pelorun on generated projects with known gaps (the generator's
--scaffolds and --gap, and its layout.txt): the neighbour found across
every gap is the generator's, from both sides, and every estimated gap size
lies within one insert-size standard deviation of the true gap, and every
missing mate chosen near a gap is a read the generator left out (--orphans)
or never made, called on the strand that runs toward its mate.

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
                    "--library", "libB:5000:500", "--scaffolds", "2", "--gap", str(gap), "--seed", str(seed), "--depth", "20", "--orphans",
                    "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
    edit = os.path.join(work, "edit_dir")
    # SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
    env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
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

    # the missing mates chosen near the gaps are the reads the generator
    # left out: the template has one read, and the read called is the other
    truth = {}
    for line in open(os.path.join(edit, "templates.txt")):
        words = line.split()
        truth[words[0]] = (words[1], [w.split(":") for w in words[3:]])
    orphansChosen = 0
    for section in re.findall(r"Choosing de novo universal primer reads to try to close gaps\n\n(.*?)\n\nChoosing universal "
                              r"primer reads", out, re.S):
        for m in re.finditer(r"^(topStrand|bottomStrand) dyeTerm universalPrimer (fwd|rev) de_novo\n(?:.*\n)*?"
                             r"expID_and_template: \d+ (\S+)\n", section, re.M):
            strand, kind, template = m.groups()
            lib, reads = truth.get(template, (None, []))
            check(len(reads) == 1, "%s: a missing mate chosen for a template with reads %s" % (template, reads))
            if len(reads) == 1:
                have = "fwd" if reads[0][0].endswith(".b1") else "rev"
                check(kind != have, "%s: called a %s read but the template has its %s read" % (template, kind, have))
                # the new read runs toward the existing one
                check((strand == "topStrand") == (reads[0][2] == "-"), "%s: %s for an existing %s read"
                      % (template, strand, reads[0][2]))
                orphansChosen += lib != "-"
    check(orphansChosen > 0, "gap %d: no left-out mate chosen" % gap)
    print("gap %d: %d left-out mates chosen" % (gap, orphansChosen))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
