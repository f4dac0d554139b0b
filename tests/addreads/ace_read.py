#!/usr/bin/python3
"""ace_read.py ACE READ...: Biopython's reading of reads of an ace file, one
line per read: its name, strand, padded start and unpadded bases (in the
contig's direction, lower case); "missing <read>" for a read not there."""
import sys

from Bio.Sequencing import Ace

rec = Ace.read(open(sys.argv[1]))
found = {}
for c in rec.contigs:
    for af, rd in zip(c.af, c.reads):
        found[af.name] = "%s %s %d %s" % (af.name, af.coru, af.padded_start, rd.rd.sequence.replace("*", "").lower())
for name in sys.argv[2:]:
    print(found.get(name, "missing " + name))
