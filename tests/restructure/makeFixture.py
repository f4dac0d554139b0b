#!/usr/bin/python3
# Writes tests/data/restructure.ace, the fixture of the read-removal and
# tear tests: three contigs whose reads copy their consensus (pads where it
# has pads), with the clips and tags the tests need. Run once; the output is
# committed.
import random

random.seed(44)


def consensus(n, pads):
    s = [random.choice("acgt") for _ in range(n)]
    for p in pads:
        s[p - 1] = "*"
    return "".join(s)


contigs = []
# Contig1: 80 columns, a pad column at 40 that every read covering it shares
c1 = consensus(80, [40])
contigs.append(("Contig1", c1, [
    # name, padded start, length, align clip (1-based in read) or None (whole), unaligned
    ("r01", 1, 30, None, False),
    ("r02", 10, 40, None, False),
    ("r03", 25, 30, None, False),
    ("r04", 45, 36, None, False),
    ("r05", 60, 21, None, False),
    ("r06", 5, 20, (-1, -1), True),
], [("comment", 70, 72)]))
# Contig2: two reads
c2 = consensus(60, [])
contigs.append(("Contig2", c2, [
    ("s1", 1, 50, None, False),
    ("s2", 20, 41, None, False),
], []))
# Contig3: a read with a 10-base aligned region, a consensus tag inside t2 only
c3 = consensus(70, [])
contigs.append(("Contig3", c3, [
    ("t1", 1, 40, None, False),
    ("t2", 30, 41, None, False),
    ("t3", 35, 26, (10, 19), False),
], [("comment", 62, 66)]))

out = []
nreads = sum(len(c[2]) for c in contigs)
out.append("AS %d %d\n" % (len(contigs), nreads))
for name, cons, reads, tags in contigs:
    out.append("\nCO %s %d %d 0 U\n%s\n\nBQ\n" % (name, len(cons), len(reads), cons.upper()))
    out.append(" ".join("30" for c in cons if c != "*") + "\n\n")
    for r in reads:
        out.append("AF %s U %d\n" % (r[0], r[1]))
    out.append("\n")
    for rname, start, length, clip, unaligned in reads:
        bases = "".join(cons[p - 1] if 1 <= p <= len(cons) else "a" for p in range(start, start + length))
        out.append("RD %s %d 0 0\n%s\n\n" % (rname, length, bases))
        if clip is None:
            out.append("QA 1 %d 1 %d\n" % (length, length))
        else:
            out.append("QA 1 %d %d %d\n" % (length, clip[0], clip[1]))
        out.append("DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: Thu Mar 19 18:38:28 2008\n\n" % (rname, rname))
for name, cons, reads, tags in contigs:
    for t in tags:
        out.append("CT{\n%s %s sorvel %d %d 080319:183828\n}\n\n" % (name, t[0], t[1], t[2]))
open("../data/restructure.ace", "w").write("".join(out))
