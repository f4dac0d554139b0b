#!/usr/bin/python3
"""ace_columns.py ACE READ...: Biopython's reading of an ace file, checked
column by column. For each read named: "<read> <contig> <mismatches>", the
mismatches being the padded positions where the read's base (pads included)
differs from its contig's consensus column; "missing <read>" for a read not
there. Last, for the contig of the first read named: "consensus <unpadded
bases> <number of pad columns>"."""
import sys

from Bio.Sequencing import Ace

rec = Ace.read(open(sys.argv[1]))
where = {}
for c in rec.contigs:
    for af, rd in zip(c.af, c.reads):
        where[af.name] = (c, af, rd)
for name in sys.argv[2:]:
    if name not in where:
        print("missing " + name)
        continue
    c, af, rd = where[name]
    seq = rd.rd.sequence.lower()
    cons = c.sequence.lower()
    bad = 0
    for i, b in enumerate(seq):
        p = af.padded_start - 1 + i
        if p < 0 or p >= len(cons) or cons[p] != b:
            bad += 1
    print("%s %s %d" % (name, c.name, bad))
if sys.argv[2] in where:
    cons = where[sys.argv[2]][0].sequence.lower()
    print("consensus %s %d" % (cons.replace("*", ""), cons.count("*")))
