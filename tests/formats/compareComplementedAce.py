#!/usr/bin/python3
"""Reads two ace files with Biopython and checks that the second holds the
same contigs and reads as the first, with the named contigs reverse-
complemented (consensus and its qualities, read bases and read orientations) and every other
contig unchanged. Exit 0 when so, 1 with the differences listed, 77 when
Biopython is missing.

usage: compareComplementedAce.py INPUT.ace OUTPUT.ace [CONTIG ...]"""

import sys

try:
    from Bio.Sequencing import Ace
except ImportError:
    print("Biopython is not installed")
    sys.exit(77)

COMPLEMENT = str.maketrans("acgtnACGTN*", "tgcanTGCAN*")


def reverse_complement(bases):
    return bases.translate(COMPLEMENT)[::-1]


def read_ace(path):
    with open(path) as handle:
        return {contig.name: contig for contig in Ace.parse(handle)}


def main():
    before = read_ace(sys.argv[1])
    after = read_ace(sys.argv[2])
    flipped = set(sys.argv[3:])
    faults = []
    if list(before) != list(after):
        faults.append("contig names differ: %s / %s" % (list(before), list(after)))
    for name, old in before.items():
        new = after.get(name)
        if new is None:
            continue
        flip = name in flipped
        want = reverse_complement(old.sequence) if flip else old.sequence
        if new.sequence.upper() != want.upper():
            faults.append("consensus of %s" % name)
        want_quality = list(reversed(old.quality)) if flip else list(old.quality)
        if list(new.quality) != want_quality:
            faults.append("consensus qualities of %s" % name)
        if sorted(a.name for a in old.af) != sorted(a.name for a in new.af):
            faults.append("reads of %s" % name)
            continue
        # every read's record is read, not only those before a DS line the
        # parser does not take
        if sorted(r.rd.name for r in new.reads) != sorted(a.name for a in new.af):
            faults.append("read records of %s: %d of %d" % (name, len(new.reads), len(new.af)))
        old_af = {a.name: a for a in old.af}
        old_reads = {r.rd.name: r.rd.sequence for r in old.reads}
        length = len(old.sequence)
        for a in new.af:
            o = old_af[a.name]
            coru = ({"U": "C", "C": "U"}[o.coru]) if flip else o.coru
            rd = old_reads[a.name]
            start = (length - (o.padded_start + len(rd) - 1) + 1) if flip else o.padded_start
            if (a.coru, a.padded_start) != (coru, start):
                faults.append("placement of %s: %s %d, wanted %s %d" % (a.name, a.coru, a.padded_start, coru, start))
        for r in new.reads:
            rd = old_reads[r.rd.name]
            want = reverse_complement(rd) if flip else rd
            if r.rd.sequence.upper() != want.upper():
                faults.append("bases of %s" % r.rd.name)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
