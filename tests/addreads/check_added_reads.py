#!/usr/bin/python3
"""Checks where the add-reads modes put reads whose places are known.

check_added_reads.py OLD_ACE NEW_ACE TRUTH [--exact] [--bam FILE]

Reads both ace files with Biopython's ace parser. Prints one line per read
of TRUTH ("OK name" or "BAD name: why") and a last line "consensus same" or
"consensus changed". A read is OK when it is in the truth's contig on the
truth's strand and its aligned region (QA align clip, in consensus columns) starts and ends at the
truth's unpadded consensus positions. With --exact its aligned columns must
also show exactly the truth's substitutions, inserted and deleted bases.
With --bam, the read's place from an independent mapper (primary record:
reference, strand, leftmost position and end) must agree as well.
"""
import argparse
import subprocess
import sys

from Bio.Sequencing import Ace


def contigs_of(ace):
    rec = Ace.read(open(ace))
    out = {}
    for c in rec.contigs:
        reads = {}
        for af, rd in zip(c.af, c.reads):
            reads[af.name] = (af.coru, af.padded_start, rd.rd.sequence.lower(), rd.qa.align_clipping_start,
                              rd.qa.align_clipping_end)
        out[c.name] = (c.sequence.lower(), reads)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("truth")
    ap.add_argument("--exact", action="store_true")
    ap.add_argument("--bam")
    args = ap.parse_args()
    old = contigs_of(args.old)
    new = contigs_of(args.new)
    mapped = {}
    if args.bam:
        sam = subprocess.run(["samtools", "view", "-F", "0x900", args.bam], capture_output=True, text=True,
                             check=True).stdout
        for line in sam.splitlines():
            f = line.split("\t")
            if int(f[1]) & 4:
                continue
            pos = int(f[3])
            span = 0
            num = ""
            for ch in f[5]:
                if ch.isdigit():
                    num += ch
                    continue
                if ch in "MDN=X":
                    span += int(num)
                num = ""
            mapped[f[0]] = (f[2], "C" if int(f[1]) & 16 else "U", pos, pos + span - 1)
    bad = 0
    where = {}
    for name, (cons, reads) in new.items():
        for r in reads:
            where[r] = name
    for line in open(args.truth):
        rname, contig, strand, start, end, subs, ins, dels = line.split()
        start, end, subs, ins, dels = int(start), int(end), int(subs), int(ins), int(dels)
        why = None
        if rname not in where:
            why = "not in the new assembly"
        elif where[rname] != contig:
            why = "in %s, not %s" % (where[rname], contig)
        else:
            cons, reads = new[contig]
            coru, pstart, seq, qs, qe = reads[rname]
            # the ace file's align clip counts read columns; as consensus columns
            qs, qe = pstart + qs - 1, pstart + qe - 1
            unpadded = [0] * (len(cons) + 1)
            u = 0
            for i, c in enumerate(cons, 1):
                if c != "*":
                    u += 1
                unpadded[i] = u
            if coru != strand:
                why = "strand %s, not %s" % (coru, strand)
            else:
                a = unpadded[qs] if cons[qs - 1] != "*" else unpadded[qs] + 1
                b = unpadded[qe]
                if (a, b) != (start, end):
                    why = "aligned at %d-%d, not %d-%d" % (a, b, start, end)
                elif args.exact:
                    s = i_ = d = 0
                    for col in range(qs, qe + 1):
                        rb = seq[col - pstart]
                        cb = cons[col - 1]
                        if rb == "*" and cb != "*":
                            d += 1
                        elif rb != "*" and cb == "*":
                            i_ += 1
                        elif rb != "*" and rb != cb:
                            s += 1
                    if (s, i_, d) != (subs, ins, dels):
                        why = "aligned columns show %d substituted, %d inserted, %d deleted bases, not %d, %d, %d" % (
                            s, i_, d, subs, ins, dels)
            if why is None and args.bam:
                m = mapped.get(rname)
                if not m:
                    why = "not mapped by the independent mapper"
                elif m != (contig, strand, start, end):
                    why = "the independent mapper places it at %s %s %d-%d" % m
        if why:
            bad += 1
            print("BAD %s: %s" % (rname, why))
        else:
            print("OK %s" % rname)
    same = all(new[c][0].replace("*", "") == old[c][0].replace("*", "") for c in old if c in new)
    print("consensus same" if same else "consensus changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
