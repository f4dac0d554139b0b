#!/usr/bin/env python3
"""-pelorun -doExperiments, then -complementContigs on one contig, then
-pelorun again on both versions: the complemented contig's experiments are
judged on its other strand, so every judgement is the same as on the
version that was not complemented, mirrored (the tag's position counted
from the other end, left and right exchanged).

usage: checkPelorunComplementedContig.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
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


shutil.rmtree(work, ignore_errors=True)
subprocess.run([maker, "--out", work, "--reads", "900", "--contigs", "3", "--library", "libA:2000:200",
                "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
edit = os.path.join(work, "edit_dir")
env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
env.pop("SORVEL_PARAMETERS", None)


def sorvelRun(*args):
    r = subprocess.run([sorvel] + list(args), cwd=edit, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       text=True)
    check(r.returncode == 0, "%s: status %d %s" % (args, r.returncode, r.stderr[-800:]))
    return r


def pelorun(ace, *args):
    sorvelRun("-pelorun", "-ace", ace, *args)
    return open(os.path.join(edit, open(os.path.join(edit, "pelorun.fof")).read().splitlines()[0])).read()


def judgements(out, contig):
    """The evaluation blocks of one contig's tags, each with its start."""
    blocks = re.split(r"\n\neval exp\.  supposed to start: ", out)[1:]
    found = []
    for b in blocks:
        m = re.match(r"(-?\d+) contig (\S+) purpose: ", b)
        if m and m.group(2) == contig:
            # the block ends where the next part of the report begins
            text = b[m.end():].split("\n\n")[0]
            found.append((int(m.group(1)), text))
    return found


def length(ace, contig):
    """The unpadded length of a contig of an ace file."""
    lines = open(os.path.join(edit, ace)).read().split("\n")
    for i, line in enumerate(lines):
        if line.startswith("CO %s " % contig):
            bases = ""
            for b in lines[i + 1:]:
                if not b.strip():
                    break
                bases += b.strip()
            return len(bases.replace("*", ""))
    return None


pelorun("sample.fasta.screen.ace.1", "-doExperiments")
tagged = open(os.path.join(edit, "sample.fasta.screen.ace.1")).read()
contig = "Contig1"
tags = len(re.findall(r"^CT\{\n%s pelorunExp " % contig, tagged, re.M))
check(tags > 0, "no experiment tags on " + contig)

with open(os.path.join(edit, "complement.txt"), "w") as f:
    f.write(contig + "\n")
sorvelRun("-complementContigs", "complement.txt", "-ace", "sample.fasta.screen.ace.1")
log = open(os.path.join(edit, open(os.path.join(edit, "auto.fof")).read().strip())).read()
newAce = re.search(r"^writing new ace file (\S+)$", log, re.M).group(1)

plain = pelorun("sample.fasta.screen.ace.1", "-justCheckPelorunReads")
turned = pelorun(newAce, "-justCheckPelorunReads")
L = length("sample.fasta.screen.ace.1", contig)
check(L is not None and L == length(newAce, contig), "contig length")
before, after = judgements(plain, contig), judgements(turned, contig)
check(len(before) == tags and len(after) == tags, "%d and %d judgements of %d tags" % (len(before), len(after), tags))


def mirrored(text):
    return text.replace(" to left ", " to @ ").replace(" to right ", " to left ").replace(" to @ ", " to right ")


expected = sorted((L - start + 1, mirrored(text)) for start, text in before)
for want, got in zip(expected, sorted(after)):
    check(want == got, "judged differently after complementing:\n%s\n---\n%s" % (want, got))
# the other contigs are judged as before
for other in ("Contig2", "Contig3"):
    check(judgements(plain, other) == judgements(turned, other), other + " judged differently")

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("ok: %d experiments of %s judged alike on both strands" % (tags, contig))
