#!/usr/bin/env python3
"""Gap-closing PCR of a -pelorun run on generated projects with known gaps:
every "PCR FOR ORIENTED CONTIGS" block names the facing ends of a gap of the
generator's layout, its two primers lie on those ends, and EMBOSS
primersearch on the generator's true scaffold sequences finds exactly one
product per pair. The block's estimated product size counts from each primer
to the end of its contig's high-quality segment (the gap is not known), so
the product is that estimate plus the true gap plus the few low-quality
bases at the two contig ends.

A clone screening file that cannot be read ends the run (status 1, the
message on standard error) in the multiplex primers of the ends without a
known neighbour (they are screened; the gaps' pairs are not): its log holds
the gaps' blocks and stops in the unoriented block, and no summary file or
list is left beside it.

usage: checkPelorunPCR.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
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


def run(edit, settings="", status=0):
    """the run's output files, its report first (the run itself when it
    is to fail)"""
    # every gap gets its PCR, however many templates span it
    open(os.path.join(edit, "sorvelrc"), "w").write(
        "sorvel.pelorunDoNotDoPCRIfThisManyAvailableGapSpanningTemplates: 1000\n" + settings)
    env = dict(os.environ, HOME=work,
               SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    env.pop("SORVEL_PARAMETERS", None)
    r = subprocess.run([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(r.returncode == status, "status %d: %s" % (r.returncode, r.stderr[-500:]))
    if status != 0:
        return r
    return [os.path.join(edit, line.strip()) for line in open(os.path.join(edit, "pelorun.fof")) if line.strip()]


for gap in (300, 800):
    shutil.rmtree(work, ignore_errors=True)
    subprocess.run([maker, "--out", work, "--reads", "3000", "--contigs", "6", "--library", "libA:3000:300",
                    "--library", "libB:5000:500", "--scaffolds", "2", "--gap", str(gap), "--depth", "20",
                    "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
    edit = os.path.join(work, "edit_dir")
    outputs = run(edit)
    out = open(outputs[0]).read()
    facing = set()
    for line in open(os.path.join(edit, "layout.txt")):
        words = line.split()
        if words[0] == "scaffold":
            for a, b in zip(words[2:], words[3:]):
                facing.add(frozenset((("left" if a.endswith("c") else "right", a.rstrip("c")),
                                      ("right" if b.endswith("c") else "left", b.rstrip("c")))))
    blocks = re.findall(r"\nPCR FOR ORIENTED CONTIGS\{\n(.*?)\}PCR FOR ORIENTED CONTIGS\n", out, re.S)
    check(len(blocks) == len(facing), "gap %d: %d oriented blocks for %d gaps" % (gap, len(blocks), len(facing)))
    pairs = []
    for block in blocks:
        head = re.match(r"doing pairwise pcr for (left|right) end of (\S+) and (left|right) end of (\S+)\n", block)
        check(head is not None, "block without its heading")
        if not head:
            continue
        ends = frozenset(((head.group(1), head.group(2)), (head.group(3), head.group(4))))
        check(ends in facing, "gap %d: PCR for %s, not facing ends of the layout" % (gap, sorted(ends)))
        m = re.search(r"Please make the following PCR primers:\n\s+\S+: ([acgt]+) \d+ to \d+ \(\w+ strand\) for (left|right) "
                      r"end of (\S+) .*\n\s+\S+: ([acgt]+) \d+ to \d+ \(\w+ strand\) for (left|right) end of (\S+) .*\n"
                      r"est. product size: (\d+)\n", block)
        check(m is not None, "gap %d: no primer pair for %s" % (gap, sorted(ends)))
        if m:
            check(frozenset(((m.group(2), m.group(3)), (m.group(5), m.group(6)))) == ends,
                  "gap %d: primers on %s %s and %s %s" % (gap, m.group(2), m.group(3), m.group(5), m.group(6)))
            pairs.append((m.group(1), m.group(4), int(m.group(7))))
    primers = os.path.join(work, "primers.txt")
    open(primers, "w").write("".join("pair%d %s %s\n" % (i, a, b) for i, (a, b, _) in enumerate(pairs)))
    result = os.path.join(work, "primersearch.out")
    subprocess.run(["primersearch", "-seqall", os.path.join(edit, "scaffolds.fa"), "-infile", primers,
                    "-mismatchpercent", "0", "-outfile", result, "-auto"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = {}
    name = None
    for line in open(result):
        if line.startswith("Primer name "):
            name = line.split()[2]
            found[name] = []
        elif "Amplimer length:" in line:
            found[name].append(int(line.split()[2]))
    for i, (_, _, estimate) in enumerate(pairs):
        lengths = found.get("pair%d" % i, [])
        check(len(lengths) == 1, "gap %d: pair%d gives %d products" % (gap, i, len(lengths)))
        if len(lengths) == 1:
            extra = lengths[0] - estimate - gap
            check(0 <= extra <= 100, "gap %d: pair%d product %d, estimate %d" % (gap, i, lengths[0], estimate))
    print("gap %d: %d pairs, products %s" % (gap, len(pairs), sorted(found.items())))
    if gap != 300:
        continue
    os.remove(os.path.join(edit, "pelorun.fof"))
    before = set(os.listdir(edit))
    r = run(edit, "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening: %s\n"
            % os.path.join(work, "no-such-screen.seq"), status=1)
    check("Fatal sorvel error: Could not open primer screen file " in r.stderr,
          "unreadable screening file: %s" % r.stderr[-800:])
    left = sorted(set(os.listdir(edit)) - before)
    check(len(left) == 1 and left[0].endswith(".out"), "unreadable screening file: left %s" % left)
    text = open(os.path.join(edit, left[-1])).read()
    check(len(re.findall(r"\nPCR FOR ORIENTED CONTIGS\{\n", text)) == len(blocks),
          "unreadable screening file: the oriented blocks")
    check("\nPCR FOR UNORIENTED CONTIGS{\n" in text and "}PCR FOR UNORIENTED CONTIGS" not in text,
          "unreadable screening file: %s" % text[-800:])

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
