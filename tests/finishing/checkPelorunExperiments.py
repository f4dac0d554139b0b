#!/usr/bin/env python3
"""-pelorun -doExperiments on a generated project with mate pairs, checked
from outside:

- the experiments chosen are in the .out blocks, the .sorted, per-kind and
  .nav files, and as pelorunExp tags appended to the ace file (the file
  before them unchanged);
- the expected errors of each contig, and the original consensus errors of
  each tag, equal this script's own sum of 10^(-q/10) over the ace file's
  consensus qualities (plus 1.0 for each assumed gap position);
- the ace file with its tags loads again: -justCheckPelorunReads evaluates
  them and leaves the file byte-identical;
- a read that came back for one experiment is found and judged;
- a second run refuses the experiments of the first as tried before and
  continues the experiment numbers.

usage: checkPelorunExperiments.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

sorvel, maker, work = sys.argv[1:4]
failures = []
ace = "sample.fasta.screen.ace.1"
GAP = 1000


def check(condition, message):
    if not condition:
        failures.append(message)


shutil.rmtree(work, ignore_errors=True)
subprocess.run([maker, "--out", work, "--reads", "1500", "--contigs", "4", "--library", "libA:2000:200",
                "--library", "libB:4000:300", "--scaffolds", "2", "--no-chromats"],
               check=True, stdout=subprocess.DEVNULL)
edit = os.path.join(work, "edit_dir")
acePath = os.path.join(edit, ace)
original = open(acePath, "rb").read()
# SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
env.pop("SORVEL_PARAMETERS", None)


def run(*args):
    r = subprocess.run([sorvel, "-pelorun", "-ace", ace] + list(args), cwd=edit, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(r.returncode == 0, "%s: status %d %s" % (args, r.returncode, r.stderr[-800:]))
    files = open(os.path.join(edit, "pelorun.fof")).read().splitlines()
    return [os.path.join(edit, f) for f in files], r


# the consensus qualities, read independently
qualities = {}
contig = None
lines = original.decode().split("\n")
for i, line in enumerate(lines):
    if line.startswith("CO "):
        contig = line.split()[1]
    elif line == "BQ" and contig:
        values = []
        for q in lines[i + 1:]:
            if not q.strip():
                break
            values += [int(v) for v in q.split()]
        qualities[contig] = values
        contig = None
check(len(qualities) == 4, "%d contigs read" % len(qualities))


def errors(contig, left, right):
    q = qualities[contig]
    return sum(10 ** (-q[i - 1] / 10.0) for i in range(max(left, 1), min(right, len(q)) + 1))


files, first = run("-doExperiments")
out = open(files[0]).read()
blocks = out.count("EXPERIMENT {\n")
check(blocks > 5, "only %d experiments chosen" % blocks)
after = open(acePath, "rb").read()
check(after.startswith(original), "the ace file was changed, not appended to")
tags = re.findall(r"^CT\{\n(\S+) pelorunExp pelorun (\d+) \2 \d{6}:\d{6}\n((?:.+\n)*?)\}\n", after[len(original):].decode(),
                  re.M)
check(len(tags) == blocks, "%d tags for %d experiments" % (len(tags), blocks))
customBlocks = out.count(" dyeTerm customPrimer\n")
oligos = re.findall(r"^CT\{\n\S+ oligo sorvel ", after[len(original):].decode(), re.M)
pcrPrimers = len(re.findall(r"^   \S+: [acgt]+ \d+ to \d+ \((?:top|bottom) strand\) for ", out, re.M))
check(len(oligos) == customBlocks + pcrPrimers, "%d oligo tags for %d custom-primer experiments and %d PCR primers"
      % (len(oligos), customBlocks, pcrPrimers))
sortedLines = open(files[4]).read().splitlines()[1:]
check(len(sortedLines) == blocks, "%d .sorted lines for %d experiments" % (len(sortedLines), blocks))
nav = open(files[0][:-len(".out")] + ".nav").read()
check(nav.count("BEGIN_REGION\n") == blocks, ".nav regions")
perKind = sum(len(open(f).read().splitlines()) - 3 for f in files[1:4])
check(perKind == blocks, "%d per-kind summary lines for %d experiments" % (perKind, blocks))

ranges = {}  # first experiment id -> contig, left, right, template, kind
for line in sortedLines:
    m = re.match(r"(\S+)\s+(-?\d+)\s+(-?\d+) univ (fwd|rev) \((denovo|reseq)\),(->|<-),(-?\d+),(\d+),(\S+)", line)
    c = re.match(r"(\S+)\s+(-?\d+)\s+(-?\d+) [acgt]+,\d+,\S+,(?:->|<-),-?\d+,(\d+),(?:whole clone|(\S+))", line)
    check(m is not None or c is not None, "sorted line: " + line)
    if m:
        ranges[int(m.group(8))] = (m.group(1), int(m.group(2)), int(m.group(3)), m.group(9), m.group(4))
    elif c:
        ranges[int(c.group(4))] = (c.group(1), int(c.group(2)), int(c.group(3)), c.group(5) or "whole clone", "custom")
firstIds = set(ranges)
checkedTags = 0
for contig, position, data in tags:
    m = re.search(r"^fix cons errors: +(\S+) original cons errors: +(\S+)\n", data, re.M)
    ident = re.search(r"^expID_and_template: (\d+) (\S+?)(?:,|\n| whole clone)", data, re.M)
    check(ident is not None, "tag without ids: " + data)
    if not (m and ident):
        continue
    name, left, right, template, kind = ranges[int(ident.group(1))]
    mine = errors(contig, left, right)
    check(name == contig and (ident.group(2) == template or kind == "custom"),
          "tag %s: contig or template differs" % ident.group(1))
    check(abs(float(m.group(2)) - mine) <= max(1e-6, 1e-5 * mine),
          "tag %s: original cons errors %s, independent %.7f" % (ident.group(1), m.group(2), mine))
    offsets = data.splitlines()[2].split()
    check(int(offsets[0]) < int(offsets[1]), "tag %s: offsets %s" % (ident.group(1), offsets))
    checkedTags += 1
weakTags = sum(1 for _, _, data in tags if "\nfix cons errors: " in "\n" + data)
check(checkedTags == weakTags and weakTags > 0, "%d of %d tags checked" % (checkedTags, weakTags))

for m in re.finditer(r"^CONTIG: (\S+) \( with \d+ reads and length (\d+) \)\nEstimated number of errors in consensus "
                     r"\(not including doNotFinish tags\): (\S+)\nEstimated number of errors in contig \(includes gaps "
                     r"on ends\): (\S+)\n", out, re.M):
    contig = m.group(1)
    mine = errors(contig, 1, len(qualities[contig]))
    check(int(m.group(2)) == len(qualities[contig]), contig + ": length")
    check(abs(float(m.group(3)) - mine) <= 0.005, "%s: %s errors, independent %.4f" % (contig, m.group(3), mine))
    gaps = 2 - out.count("Left end of contig %s is one end of the clone" % contig) - \
        out.count("Right end of contig %s is one end of the clone" % contig)
    check(abs(float(m.group(4)) - (mine + GAP * gaps)) <= 0.005,
          "%s: %s errors with gaps, independent %.4f" % (contig, m.group(4), mine + GAP * gaps))

# the read that came back for one resequencing experiment: its phd entry
# names the experiment id
reseq = next(((i, t, k) for i, (_, _, _, t, k) in sorted(ranges.items())
              if k != "custom" and re.search(r",%d,%s$" % (i, re.escape(t)), "\n".join(l for l in sortedLines if "(reseq)" in l), re.M)),
             None)
check(reseq is not None, "no resequencing experiment chosen")
ball = os.path.join(work, "phdball_dir", "phd.ball.1")
if reseq:
    expId, template, kind = reseq
    returned = template + (".b1" if kind == "fwd" else ".g1")
    ballText = open(ball).read()
    entry = re.search(r"BEGIN_SEQUENCE %s \d+\n(?:.*\n)*?END_SEQUENCE\n" % re.escape(returned), ballText)
    check(entry is not None, "no phd entry for " + returned)
    if entry:
        withId = entry.group(0).replace("END_SEQUENCE\n", "WR{\nexpid pelorun 130828:090507\n%d\n}\n\nEND_SEQUENCE\n" % expId)
        open(ball, "w").write(ballText.replace(entry.group(0), withId))

# the tags load again; checking them leaves the ace file as it is
files, r = run("-justCheckPelorunReads")
check(open(acePath, "rb").read() == after, "-justCheckPelorunReads changed the ace file")
out = open(files[0]).read()
check("EVALUATING PELORUN READS" in out and "No pelorun tags found" not in out, "no evaluation of the tags")
check(out.count("\n\neval exp.  supposed to start: ") == len(tags), "not every tag evaluated")
ids = len(re.findall(r"^expid: \d+ type: ", out, re.M))
check(out.count("this experiment was not found!\n") == ids - 1, "not found: %d of %d" %
      (out.count("this experiment was not found!\n"), ids))
if reseq:
    block = out[out.find("expid: %d type: " % reseq[0]):]
    check(block.startswith("expid: %d type: universal %s template: %s\nread name: %s found in assembly\ncorrect strand: "
                           % (reseq[0], "forward" if reseq[2] == "fwd" else "reverse", reseq[1], returned)),
          "the returned read's evaluation: " + block[:300])

# a second run refuses what the first chose and continues the numbers
files, r = run("-doExperiments")
out = open(files[0]).read()
check("was tried before by Pelorun so not trying it again" in out, "nothing refused as tried before")
secondIds = [int(i) for i in re.findall(r"^expID_and_template: (\d+) ", out, re.M)]
check(all(i > max(firstIds) for i in secondIds), "second run ids %s do not continue after %d" %
      (secondIds[:5], max(firstIds)))
chosenBefore = {(t, k) for (_, _, _, t, k) in ranges.values() if k != "custom"}
for line in open(files[4]).read().splitlines()[1:]:
    m = re.match(r"\S+\s+-?\d+\s+-?\d+ univ (fwd|rev) \((denovo|reseq)\),(?:->|<-),-?\d+,\d+,(\S+)", line)
    if m:
        check((m.group(3), m.group(1)) not in chosenBefore, "chosen again: " + line)

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print("ok: %d experiments, %d tags checked, second run %d" % (blocks, checkedTags, len(secondIds)))
