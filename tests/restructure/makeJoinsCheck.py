#!/usr/bin/python3
"""Checks -makeJoins end to end on a generated project whose first and last
contigs overlap (make-sample-project --planted-repeat N):

  1. writes the contigs' unpadded consensus sequences (read with Biopython)
     to a FASTA file and compares them with the trindle stand-in;
  2. takes trindle's alignment of the first contig's right end with the last
     contig's left end and writes it as a "do" line of a potential-joins file;
  3. runs sorvel -makeJoins on it;
  4. reads the new ace file with Biopython: one contig fewer, every read
     kept, and the joined contig's unpadded consensus equal to the first
     contig followed by the last beyond the overlap (the generator's
     reference there), also by EMBOSS needle at 100% identity.

Exit 0 when all holds, 1 with the reason, 77 when Biopython or needle is
missing.

usage: makeJoinsCheck.py SORVEL TRINDLE EDIT_DIR ACE OVERLAP"""

import os
import re
import shutil
import subprocess
import sys

try:
    from Bio.Sequencing import Ace
except ImportError:
    print("Biopython is not installed")
    sys.exit(77)


def fail(text):
    print(text)
    sys.exit(1)


def read_ace(path):
    with open(path) as handle:
        return list(Ace.parse(handle))


def unpadded(contig):
    return contig.sequence.replace("*", "").upper()


def main():
    sorvel, trindle, edit_dir, ace, overlap = sys.argv[1:6]
    overlap = int(overlap)
    if shutil.which("needle") is None:
        print("EMBOSS needle is not installed")
        sys.exit(77)
    os.chdir(edit_dir)
    contigs = read_ace(ace)
    first, last = contigs[0], contigs[-1]
    with open("contigs.fa", "w") as out:
        for c in contigs:
            out.write(">%s\n%s\n" % (c.name, unpadded(c)))
    run = subprocess.run([trindle, "contigs.fa", "-minmatch", "20", "-minscore", "40", "-masklevel", "101"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("trindle failed: " + run.stderr)
    match = None
    for line in run.stdout.splitlines():
        t = line.split()
        if not t or t[0] != "ALIGNMENT" or len(t) < 13 or t[10] == "C":
            continue
        if t[5] == first.name and t[9] == last.name:
            match = (int(t[1]), float(t[2]) + float(t[3]) + float(t[4]), int(t[6]), int(t[7]), int(t[10]), int(t[11]))
            break
    if match is None:
        fail("trindle found no match of %s with %s:\n%s" % (first.name, last.name, run.stdout))
    score, diffs, s1, e1, s2, e2 = match
    with open("joins.txt", "w") as out:
        out.write("some report line\nprintPotentialJoins {\n")
        out.write("ALIGNMENT do %d %.0f %s right %d %d %s left %d %d U\n"
                  % (score, 100 - diffs, first.name, s1, e1, last.name, s2, e2))
        out.write("} printPotentialJoins\n")
    run = subprocess.run([sorvel, "-makeJoins", "joins.txt", "-ace", ace, "-newAceFileName", "joined.ace"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("sorvel -makeJoins failed:\n" + run.stdout + run.stderr)
    written = [f for f in os.listdir(".") if f.startswith("joined.ace")]
    if len(written) != 1:
        fail("expected one new ace file, found %s" % written)
    joined = read_ace(written[0])
    if len(joined) != len(contigs) - 1:
        fail("%d contigs after the join, %d before" % (len(joined), len(contigs)))
    reads_before = sorted(r.rd.name for c in contigs for r in c.reads)
    reads_after = sorted(r.rd.name for c in joined for r in c.reads)
    if reads_before != reads_after:
        fail("the reads changed: %d before, %d after" % (len(reads_before), len(reads_after)))
    old_names = {c.name for c in contigs}
    new = [c for c in joined if c.name not in old_names]
    if len(new) != 1:
        fail("expected one new contig, found %s" % [c.name for c in new])
    expected = unpadded(first) + unpadded(last)[overlap:]
    got = unpadded(new[0])
    with open("expected.fa", "w") as out:
        out.write(">expected\n%s\n" % expected)
    with open("joined.fa", "w") as out:
        out.write(">joined\n%s\n" % got)
    run = subprocess.run(["needle", "-asequence", "expected.fa", "-bsequence", "joined.fa", "-gapopen", "10",
                          "-gapextend", "0.5", "-outfile", "stdout", "-auto"], capture_output=True, text=True)
    identity = re.search(r"# Identity:\s+(\d+)/(\d+)", run.stdout)
    if not identity:
        fail("needle gave no identity:\n" + run.stdout + run.stderr)
    if identity.group(1) != identity.group(2) or len(got) != len(expected):
        fail("joined consensus differs from the reference: needle identity %s/%s, lengths %d and %d"
             % (identity.group(1), identity.group(2), len(got), len(expected)))
    print("joined %s and %s into %s: %d bases, %d reads, needle identity %s/%s"
          % (first.name, last.name, new[0].name, len(got), len(reads_after), identity.group(1), identity.group(2)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
