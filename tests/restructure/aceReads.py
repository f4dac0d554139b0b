#!/usr/bin/python3
# Biopython's reading of an ace file, for the restructuring tests: one line
# per read ("READ contig name padded-start padded-bases"), then the depth histogram of
# the aligned regions over the padded consensus positions ("DEPTH d count"),
# counted from the reads' AF and QA lines alone.
import sys
from collections import Counter

from Bio.Sequencing import Ace

record = Ace.read(open(sys.argv[1]))
histogram = Counter()
for contig in record.contigs:
    length = len(contig.sequence)
    diff = [0] * (length + 2)
    for af, read in zip(contig.af, contig.reads):
        print("READ", contig.name, af.name, af.padded_start, read.rd.sequence)
        qa = read.qa
        if qa.align_clipping_start == -1 and qa.align_clipping_end == -1:
            continue
        first = max(1, af.padded_start + qa.align_clipping_start - 1)
        last = min(length, af.padded_start + qa.align_clipping_end - 1)
        if first <= last:
            diff[first] += 1
            diff[last + 1] -= 1
    depth = 0
    for p in range(1, length + 1):
        depth += diff[p]
        histogram[depth] += 1
for d in sorted(histogram):
    print("DEPTH", d, histogram[d])
