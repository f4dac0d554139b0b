#!/usr/bin/env python3
"""Multiplex PCR primers for unoriented contig ends in a -pelorun run, on
generated projects whose contigs lie in scaffolds of their own (so no end
has a known neighbour):

- three unlinked ends (two contigs, one end tagged "doNotDoPCR") give a
  multiplex set: one primer per end and a reaction for every pair of ends
  on different contigs;
- with a comparison budget of 0 the search stops at once with the budget
  lines, and the run goes on;
- six ends (twelve pairs) reach the default limit of reactions and are
  listed, not searched.

usage: checkPelorunMultiplex.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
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


def project(contigs):
    shutil.rmtree(work, ignore_errors=True)
    subprocess.run([maker, "--out", work, "--reads", str(700 * contigs), "--contigs", str(contigs), "--library",
                    "libA:3000:300", "--scaffolds", str(contigs), "--depth", "20", "--no-chromats"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(work, "edit_dir")


def run(edit, settings=""):
    open(os.path.join(edit, "sorvelrc"), "w").write(settings)
    env = dict(os.environ, HOME=work,
               SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    env.pop("SORVEL_PARAMETERS", None)
    r = subprocess.run([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(r.returncode == 0, "status %d: %s" % (r.returncode, r.stderr[-500:]))
    out = open(os.path.join(edit, open(os.path.join(edit, "pelorun.fof")).readline().strip())).read()
    block = re.search(r"\nPCR FOR UNORIENTED CONTIGS\{\n(.*?)\}PCR FOR UNORIENTED CONTIGS\n", out, re.S)
    check(block is not None, "no unoriented PCR block")
    return block.group(1) if block else ""


# three unlinked ends: the right end of Contig2 may not be used for PCR
edit = project(2)
ace = os.path.join(edit, "sample.fasta.screen.ace.1")
text = open(ace).read()
length = int(re.search(r"^CO Contig2 (\d+) ", text, re.M).group(1))
open(ace, "a").write("\nCT{\nContig2 doNotDoPCR sorvel %d %d 130828:090507\n}\n" % (length - 20, length - 10))
block = run(edit)
primers = re.findall(r"^   (\S+): ([acgt]+) \d+ to \d+ \((?:top|bottom) strand\) for (left|right) end of (\S+) melt: ", block,
                     re.M)
check(sorted((e, c) for _, _, e, c in primers) == [("left", "Contig1"), ("left", "Contig2"), ("right", "Contig1")],
      "three ends: primers %s\n%s" % (primers, block[-1500:]))
names = {(e, c): n for n, _, e, c in primers}
reactions = re.findall(r"^   (\S+): [acgt]+   (\S+): [acgt]+$", block, re.M)
expected = {frozenset((names.get(("left", "Contig1")), names.get(("left", "Contig2")))),
            frozenset((names.get(("right", "Contig1")), names.get(("left", "Contig2"))))}
check({frozenset(r) for r in reactions} == expected and len(reactions) == 2,
      "three ends: reactions %s, expected %s" % (reactions, expected))

# no budget: the search stops at its first comparison
block = run(edit, "sorvel.pelorunDoNotComparePCRPrimersMoreThanThisManyTimes: 0\n")
check("could not find compatible set of pcr primers\ncould not find a compatible set of PCR primers after trying "
      "sorvel.pelorunDoNotComparePCRPrimersMoreThanThisManyTimes\n" in block, "budget lines: " + block[-600:])

# six ends: twelve reactions, at the default limit
edit = project(3)
block = run(edit)
check("Pelorun could have done 12 unoriented pcr reactions, but\n" in block, "six ends: " + block[-600:])
check(block.count("\n    between ") == 12, "six ends: %d reactions listed" % block.count("\n    between "))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
