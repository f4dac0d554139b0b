#!/usr/bin/env python3
"""Scores of global and local alignments by Biopython's PairwiseAligner.

Reads lines "name<TAB>gap<TAB>match<TAB>mismatch<TAB>seqA<TAB>seqB" and writes
"name<TAB>global score<TAB>local score" for each, with a linear gap cost (a gap
column costs gap) and the penalties given as positive numbers.
"""
import sys

from Bio import Align


def main(pairs_path, out_path):
    with open(pairs_path) as pairs, open(out_path, "w") as out:
        for line in pairs:
            name, gap, match, mismatch, a, b = line.rstrip("\n").split("\t")
            aligner = Align.PairwiseAligner()
            aligner.match_score = int(match)
            aligner.mismatch_score = -int(mismatch)
            aligner.open_gap_score = -int(gap)
            aligner.extend_gap_score = -int(gap)
            aligner.mode = "global"
            global_score = aligner.score(a, b)
            aligner.mode = "local"
            local_score = aligner.score(a, b)
            out.write("%s\t%d\t%d\n" % (name, round(global_score), round(local_score)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
