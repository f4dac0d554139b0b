#!/usr/bin/python3
"""Reads with known places for the add-reads tests.

simulate_added_reads.py ACE OUTDIR [--reads N] [--seed S] [--strands both|fwd|rev]
                        [--length MIN:MAX] [--phd-files] [--chromat-dir DIR]

Takes the unpadded consensus of every contig of ACE as the true sequence,
cuts reads from it at known places on either strand, changes some bases,
inserts and deletes short runs, and writes into OUTDIR:
  reads.ball        a phd ball of the new reads (bases, qualities, peaks)
  reads.fastq       the same reads for an independent mapper
  reference.fa      the contigs' unpadded consensus
  alignments        the comparison program's alignment lines of every read,
                    exactly as its edits made it, after a phd-ball header
                    naming reads.ball (for -addReads)
  readsList         one read name per line (for -addNewReadsFromPhdBall)
  truth             per read: name contig strand start end subs ins dels
With --adjacent-indels every read also has an inserted base right before a
deleted one (the two discrepancies then name the same read position).
With --phd-files each read also gets DIR/<read>.phd.1 (DIR is OUTDIR/phd_dir
unless --phd-dir names another) and readNames.fof lists the phd files.
Positions are 1-based unpadded consensus positions; start <= end whatever
the strand.
"""
import argparse
import os
import random

COMP = {"a": "t", "c": "g", "g": "c", "t": "a", "n": "n"}


def revcomp(s):
    return "".join(COMP[c] for c in reversed(s))


def read_contigs(ace):
    contigs = []
    with open(ace) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("CO "):
            name = lines[i].split()[1]
            seq = []
            i += 1
            while i < len(lines) and lines[i].strip():
                seq.append(lines[i].strip())
                i += 1
            contigs.append((name, "".join(seq).replace("*", "").lower()))
        i += 1
    return contigs


def make_read(rng, ref, length, indels, adjacent=False):
    """Columns (read base or '-', ref base or '-', ref position or None) of
    one read cut from ref, in the contig's direction."""
    start = rng.randint(1, len(ref) - length + 1)
    cols = []
    subs = ins = dels = 0
    p = start
    end = start + length - 1
    last_edit = -100
    middle = start + length // 2
    while p <= end:
        c = ref[p - 1]
        if adjacent and p == middle:
            # inserted bases right before deleted ones: both at one read position
            cols.append((rng.choice("acgt"), "-", None))
            cols.append(("-", ref[p - 1], p))
            ins += 1
            dels += 1
            p += 1
            last_edit = p
            continue
        near_end = p - start < 12 or end - p < 12
        r = rng.random()
        if not near_end and p - last_edit > 6 and indels and r < 0.006:
            k = rng.randint(1, 3)
            for _ in range(k):
                cols.append((rng.choice("acgt"), "-", None))
            ins += k
            last_edit = p
            continue
        if not near_end and p - last_edit > 6 and indels and r < 0.012 and end - p > 15:
            k = rng.randint(1, 3)
            for j in range(k):
                cols.append(("-", ref[p - 1 + j], p + j))
            dels += k
            p += k
            last_edit = p
            continue
        if not near_end and r < 0.04:
            b = rng.choice([x for x in "acgt" if x != c])
            cols.append((b, c, p))
            subs += 1
        else:
            cols.append((c, c, p))
        p += 1
    return start, end, cols, subs, ins, dels


def discrepancy_lines(walk, complemented):
    """The DISCREPANCY lines of columns in walking order: (read base,
    subject base, read position, subject position)."""
    out = []
    step = -1 if complemented else 1
    i = 0
    last_q = None
    last_s = None
    while i < len(walk):
        rb, sb, q, s = walk[i]
        if rb != "-" and sb != "-":
            if rb != sb:
                out.append("DISCREPANCY S %d %s(0) %d" % (q, rb.upper(), s))
            last_q, last_s = q, s
            i += 1
            continue
        insertion = sb == "-"
        e = i
        bases = ""
        while e < len(walk) and (walk[e][1] == "-" if insertion else walk[e][0] == "-"):
            bases += (walk[e][0] if insertion else walk[e][1]).upper()
            e += 1
        n = e - i
        kind = ("I" if insertion else "D") + ("-%d" % n if n > 1 else "")
        if insertion:
            out.append("DISCREPANCY %s %d %s(0) %d" % (kind, walk[i][2], bases, last_s))
            last_q = walk[e - 1][2]
        else:
            out.append("DISCREPANCY %s %d %s(0) %d" % (kind, last_q, bases, walk[i][3]))
            last_s = walk[e - 1][3]
        i = e
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("ace")
    ap.add_argument("out")
    ap.add_argument("--reads", type=int, default=20)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--strands", default="both")
    ap.add_argument("--length", default="120:260")
    ap.add_argument("--no-indels", action="store_true")
    ap.add_argument("--adjacent-indels", action="store_true")
    ap.add_argument("--phd-files", action="store_true")
    ap.add_argument("--phd-dir")
    ap.add_argument("--prefix", default="new")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    lo, hi = (int(x) for x in args.length.split(":"))
    contigs = [c for c in read_contigs(args.ace) if len(c[1]) > lo + 30]
    os.makedirs(args.out, exist_ok=True)
    phd_dir = args.phd_dir or os.path.join(args.out, "phd_dir")
    if args.phd_files:
        os.makedirs(phd_dir, exist_ok=True)
    ball = open(os.path.join(args.out, "reads.ball"), "w")
    fq = open(os.path.join(args.out, "reads.fastq"), "w")
    truth = open(os.path.join(args.out, "truth"), "w")
    rl = open(os.path.join(args.out, "readsList"), "w")
    fof = open(os.path.join(args.out, "readNames.fof"), "w")
    al = open(os.path.join(args.out, "alignments"), "w")
    al.write("BEGIN_PHDBALLS\n%s\nEND_PHDBALLS\n" % os.path.abspath(os.path.join(args.out, "reads.ball")))
    with open(os.path.join(args.out, "reference.fa"), "w") as fa:
        for name, seq in contigs:
            fa.write(">%s\n" % name)
            for i in range(0, len(seq), 60):
                fa.write(seq[i:i + 60] + "\n")
    total = sum(len(s) for _, s in contigs)
    for n in range(args.reads):
        x = rng.randrange(total)
        for name, ref in contigs:
            if x < len(ref):
                break
            x -= len(ref)
        length = rng.randint(lo, min(hi, len(ref) - 5))
        start, end, cols, subs, ins, dels = make_read(rng, ref, length, not args.no_indels, args.adjacent_indels)
        fwd = "".join(c[0] for c in cols if c[0] != "-")
        if args.strands == "both":
            rev = rng.random() < 0.5
        else:
            rev = args.strands == "rev"
        seq = revcomp(fwd) if rev else fwd
        N = len(seq)
        # read positions of the columns, counted on the read as sequenced
        walk = []
        q = 0
        for rb, sb, p in cols:
            if rb != "-":
                q += 1
            walk.append((rb, sb, q if rb != "-" else None, p))
        if rev:
            walk = [((COMP[rb] if rb != "-" else "-"), (COMP[sb] if sb != "-" else "-"),
                     (N - qq + 1) if qq is not None else None, p) for rb, sb, qq, p in reversed(walk)]
        rname = "%s%05d" % (args.prefix, n + 1)
        quals = [rng.randint(20, 45) for _ in range(N)]
        if rev:
            al.write("ALIGNMENT 9999 0.00 0.00 0.00 %s 1 %d (0) C %s (%d) %d %d\n" % (rname, N, name, start - 1, end, start))
        else:
            al.write("ALIGNMENT 9999 0.00 0.00 0.00 %s 1 %d (0) %s %d %d (%d)\n" % (rname, N, name, start, end, len(ref) - end))
        for line in discrepancy_lines(walk, rev):
            al.write(line + "\n")
        entry = ["BEGIN_COMMENT", "CHROMAT_FILE: %s" % rname, "TIME: Wed Mar 19 18:38:28 2008",
                 "TRACE_ARRAY_MIN_INDEX: 0", "TRACE_ARRAY_MAX_INDEX: %d" % (N * 10 + 10), "CHEM: term",
                 "END_COMMENT", "BEGIN_DNA"]
        entry += ["%s %d %d" % (b, qq, 10 * i + 5) for i, (b, qq) in enumerate(zip(seq, quals))]
        entry += ["END_DNA", ""]
        ball.write("BEGIN_SEQUENCE %s 1\n" % rname + "\n".join(entry) + "\n")
        if args.phd_files:
            with open(os.path.join(phd_dir, rname + ".phd.1"), "w") as ph:
                ph.write("BEGIN_SEQUENCE %s\n\n" % rname + "\n".join(entry) + "\nEND_SEQUENCE\n")
            fof.write(rname + ".phd.1\n")
        fq.write("@%s\n%s\n+\n%s\n" % (rname, seq.upper(), "".join(chr(33 + qq) for qq in quals)))
        rl.write(rname + "\n")
        truth.write("%s %s %s %d %d %d %d %d\n" % (rname, name, "C" if rev else "U", start, end, subs, ins, dels))


if __name__ == "__main__":
    main()
