#!/usr/bin/python3
"""Prints how many reads of a contig cover an unpadded consensus position
over the quality clipping of their QA lines, read with Biopython's ace
reader: the read depth of a project whose read qualities are unknown.

usage: ace_read_depth.py ACE CONTIG UNPADDED_POSITION
"""
import sys

from Bio.Sequencing import Ace


def main():
    ace, name, unpadded = sys.argv[1], sys.argv[2], int(sys.argv[3])
    for contig in Ace.parse(open(ace)):
        if contig.name != name:
            continue
        # unpadded position of each padded column; a pad column takes the
        # position of the nearest base to its left
        to_unpadded, bases = [0], 0
        for base in contig.sequence:
            if base != '*':
                bases += 1
            to_unpadded.append(bases)

        def unpadded_of(padded):
            if padded <= 0:
                return padded
            if padded >= len(to_unpadded):
                return bases + padded - (len(to_unpadded) - 1)
            return to_unpadded[padded]

        start_of = {af.name: af.padded_start for af in contig.af}
        depth = 0
        for read in contig.reads:
            qa = read.qa
            if qa.qual_clipping_start < 1 or qa.qual_clipping_end < qa.qual_clipping_start:
                continue
            offset = start_of[read.rd.name] - 1
            if unpadded_of(offset + qa.qual_clipping_start) <= unpadded <= unpadded_of(offset + qa.qual_clipping_end):
                depth += 1
        print(depth)
        return 0
    print("no contig " + name, file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main())
