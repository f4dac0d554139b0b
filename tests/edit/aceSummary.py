#!/usr/bin/python3
# Biopython's view of an ace file, for the edit tests: per contig its padded
# consensus, its reads (name, strand, padded start, bases) and its consensus
# tags, one item per line.
import sys

from Bio.Sequencing import Ace

record = Ace.read(open(sys.argv[1]))
print("ASSEMBLY", record.ncontigs, record.nreads)
for contig in record.contigs:
    print("CONTIG", contig.name, contig.sequence.lower())
    for af, read in sorted(zip(contig.af, contig.reads), key=lambda p: p[0].name):
        print("READ", af.name, af.coru, af.padded_start, read.rd.sequence.lower())
    for tag in contig.ct or []:
        print("CT", tag.name, tag.tag_type, tag.program, tag.padded_start, tag.padded_end)
