#!/usr/bin/python3
"""A project of regions of reference sequences, for the -selectRegions tests.

regions_project.py make DIR
    DIR/edit_dir/regions.ace.1: one contig per region (Contig1 chrA
    1,001-1,600, Contig2 chrA 2,001-2,500, Contig3 chrB 101-700), each holding
    its reference read, whose phd-ball entry (DIR/phdball_dir/phd.ball.1)
    has the whole-read item "referenceSequence" naming its region;
    DIR/edit_dir/regions: the regions file (a FASTA part, END_SEQ_FASTA,
    then the region lines, with thousands commas).
regions_project.py shift ALIGNMENTS OUT
    The alignment lines of ALIGNMENTS (made against the contigs) moved to
    the reference sequences' coordinates, plus alignments that meet no
    region, each with a discrepancy line that must be dropped with it.
"""
import random
import sys

REGIONS = [("Contig1", "chrA", 1001, 1600), ("Contig2", "chrA", 2001, 2500), ("Contig3", "chrB", 101, 700)]


def make(d):
    import os
    rng = random.Random(5)
    refs = {"chrA": "".join(rng.choice("acgt") for _ in range(3000)),
            "chrB": "".join(rng.choice("acgt") for _ in range(1000))}
    for sub in ("edit_dir", "phdball_dir", "phd_dir"):
        os.makedirs(os.path.join(d, sub), exist_ok=True)
    ace = []
    ball = []
    for contig, chrom, s, e in REGIONS:
        seq = refs[chrom][s - 1:e]
        n = len(seq)
        read = "ref_%s_%d" % (chrom, s)
        ace.append("CO %s %d 1 1 U" % (contig, n))
        ace += [seq[i:i + 50].upper() for i in range(0, n, 50)]
        ace += ["", "BQ"]
        ace += [" " + " ".join(["40"] * min(50, n - i)) for i in range(0, n, 50)]
        ace += ["", "AF %s U 1" % read, "BS 1 %d %s" % (n, read), "", "RD %s %d 0 0" % (read, n)]
        ace += [seq[i:i + 50].upper() for i in range(0, n, 50)]
        ace += ["", "QA 1 %d 1 %d" % (n, n), "DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: Wed Mar 19 18:38:28 2008"
                % (read, read), ""]
        ball += ["BEGIN_SEQUENCE %s 1" % read, "BEGIN_COMMENT", "CHROMAT_FILE: %s" % read,
                 "TIME: Wed Mar 19 18:38:28 2008", "END_COMMENT", "BEGIN_DNA"]
        ball += ["%s 40" % b for b in seq]
        ball += ["END_DNA", "", "WR{", "referenceSequence sorvel 080319:183828", "%s %s %s" % (
            chrom, "{:,}".format(s), "{:,}".format(e)), "}", ""]
    nreads = len(REGIONS)
    text = "AS %d %d\n\n" % (len(REGIONS), nreads) + "\n".join(ace) + "\nWA{\nphdBall sorvel 080319:183828\n../phdball_dir/phd.ball.1\n}\n"
    open(os.path.join(d, "edit_dir", "regions.ace.1"), "w").write(text)
    open(os.path.join(d, "phdball_dir", "phd.ball.1"), "w").write("\n".join(ball) + "\n")
    with open(os.path.join(d, "edit_dir", "regions"), "w") as f:
        f.write("BEGIN_SEQ_FASTA\nchrA chrA.fa\nchrB chrB.fa\nEND_SEQ_FASTA\n")
        for contig, chrom, s, e in REGIONS:
            f.write("%s %s %s\n" % (chrom, "{:,}".format(s), "{:,}".format(e)))


def shift(src, out):
    where = {c: (chrom, s) for c, chrom, s, e in REGIONS}
    lines = open(src).read().split("\n")
    res = []
    region = None
    for line in lines:
        w = line.split()
        if line.startswith("ALIGNMENT"):
            if w[9] == "C":
                chrom, s = where[w[10]]
                w[10] = chrom
                w[12] = str(int(w[12]) + s - 1)
                w[13] = str(int(w[13]) + s - 1)
            else:
                chrom, s = where[w[9]]
                w[9] = chrom
                w[10] = str(int(w[10]) + s - 1)
                w[11] = str(int(w[11]) + s - 1)
            region = s
            res.append(" ".join(w))
        elif line.startswith("DISCREPANCY"):
            w[4] = str(int(w[4]) + region - 1)
            res.append(" ".join(w))
        else:
            res.append(line)
        if line.startswith("END_PHDBALLS"):
            # alignments that meet no region, before and among the others
            res.append("ALIGNMENT 50 0.00 0.00 0.00 away1 1 50 (0) chrA 1 50 (2950)")
            res.append("DISCREPANCY Q 5 A(0) 5")
    res.append("ALIGNMENT 50 0.00 0.00 0.00 away2 1 50 (0) C chrB (900) 950 901")
    res.append("DISCREPANCY Q 5 A(0) 945")
    open(out, "w").write("\n".join(res) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        shift(sys.argv[2], sys.argv[3])
