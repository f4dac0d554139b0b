#!/usr/bin/env python3
"""Makes a small read-mapping project for the BAM view's tests and benchmarks.

A random reference (optionally with a stretch of N), a donor genome that
differs from it by planted SNPs, insertions and deletions, paired reads
simulated from the donor with base qualities and a few sequencing errors,
mapped with bwa mem and sorted and indexed with samtools. Writes into --out:
ref.fa, refs.fof (the reference FOF), a.bam and a.bam.bai, and variants.txt
(one planted variant a line: kind, 1-based reference position, reference
bases, donor bases).
"""
import argparse
import os
import random
import subprocess
import sys


def parse_arguments():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--out", required=True)
    p.add_argument("--name", default="chr1", help="reference name")
    p.add_argument("--length", type=int, default=20000)
    p.add_argument("--coverage", type=float, default=30.0)
    p.add_argument("--read-length", type=int, default=100)
    p.add_argument("--insert", type=int, default=500, help="mean fragment length")
    p.add_argument("--snps", type=int, default=20)
    p.add_argument("--indels", type=int, default=10)
    p.add_argument("--n-stretch", type=int, default=0, help="length of a run of N in the reference")
    p.add_argument("--threads", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    return p.parse_args()


COMPLEMENT = str.maketrans("ACGTN", "TGCAN")


def plant_variants(rng, reference, args):
    """The donor and the planted variants, at least 60 bases apart and away
    from the ends and from N."""
    length = len(reference)
    kinds = ["snp"] * args.snps + ["ins"] * (args.indels - args.indels // 2) + ["del"] * (args.indels // 2)
    positions = []
    tries = 0
    while len(positions) < len(kinds) and tries < 100000:
        tries += 1
        p = rng.randrange(200, length - 200)
        if any(abs(p - q) < 60 for q in positions):
            continue
        if "N" in reference[p - 20:p + 20]:
            continue
        positions.append(p)
    positions.sort()
    rng.shuffle(kinds)
    variants = []
    donor = []
    last = 0
    for p, kind in zip(positions, kinds):  # p is 0-based
        donor.append(reference[last:p])
        if kind == "snp":
            alt = rng.choice([b for b in "ACGT" if b != reference[p]])
            donor.append(alt)
            variants.append(("snp", p + 1, reference[p], alt))
            last = p + 1
        elif kind == "ins":
            size = rng.randint(1, 5)
            inserted = "".join(rng.choice("ACGT") for _ in range(size))
            donor.append(reference[p])
            donor.append(inserted)
            variants.append(("ins", p + 2, reference[p], reference[p] + inserted))
            last = p + 1
        else:
            size = rng.randint(1, 5)
            donor.append(reference[p])
            variants.append(("del", p + 2, reference[p:p + 1 + size], reference[p]))
            last = p + 1 + size
    donor.append(reference[last:])
    return "".join(donor), variants


def quality_string(rng, n):
    return [rng.randint(25, 40) for _ in range(n)]


def simulate_read(rng, donor, start, length, reverse):
    bases = list(donor[start:start + length])
    quals = quality_string(rng, length)
    for i in range(length):
        r = rng.random()
        if r < 0.004:  # an error with a low quality
            bases[i] = rng.choice([b for b in "ACGT" if b != bases[i]])
            quals[i] = rng.randint(5, 25)
        elif r < 0.006:  # an error the base caller was sure of
            bases[i] = rng.choice([b for b in "ACGT" if b != bases[i]])
        elif r < 0.007:
            bases[i] = "N"
        elif r < 0.02:  # a correct base of low quality
            quals[i] = rng.randint(5, 29)
    seq = "".join(bases)
    if reverse:
        seq = seq.translate(COMPLEMENT)[::-1]
        quals = quals[::-1]
    return seq, "".join(chr(q + 33) for q in quals)


def main():
    args = parse_arguments()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    reference = [rng.choice("ACGT") for _ in range(args.length)]
    if args.n_stretch:
        s = args.length // 3
        reference[s:s + args.n_stretch] = "N" * args.n_stretch
    reference = "".join(reference)
    donor, variants = plant_variants(rng, reference, args)
    donor = "".join(b if b != "N" else rng.choice("ACGT") for b in donor)

    ref_path = os.path.join(args.out, "ref.fa")
    with open(ref_path, "w") as f:
        f.write(">%s simulated\n" % args.name)
        for i in range(0, len(reference), 60):
            f.write(reference[i:i + 60] + "\n")
    with open(os.path.join(args.out, "refs.fof"), "w") as f:
        f.write("%s ref.fa\n" % args.name)
    with open(os.path.join(args.out, "variants.txt"), "w") as f:
        for v in variants:
            f.write("%s\t%d\t%s\t%s\n" % v)

    pairs = int(args.coverage * len(donor) / (2 * args.read_length))
    fq1 = open(os.path.join(args.out, "reads_1.fq"), "w")
    fq2 = open(os.path.join(args.out, "reads_2.fq"), "w")
    for n in range(pairs):
        fragment = max(args.read_length + 20, int(rng.gauss(args.insert, args.insert / 10)))
        fragment = min(fragment, len(donor))
        start = rng.randrange(0, len(donor) - fragment + 1)
        forward_first = rng.random() < 0.5
        s1, q1 = simulate_read(rng, donor, start, args.read_length, False)
        s2, q2 = simulate_read(rng, donor, start + fragment - args.read_length, args.read_length, True)
        if not forward_first:
            s1, q1, s2, q2 = s2, q2, s1, q1
        fq1.write("@p%d/1\n%s\n+\n%s\n" % (n, s1, q1))
        fq2.write("@p%d/2\n%s\n+\n%s\n" % (n, s2, q2))
    fq1.close()
    fq2.close()

    def run(command, **kw):
        subprocess.run(command, check=True, **kw)

    run(["bwa", "index", ref_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sam_path = os.path.join(args.out, "a.sam")
    with open(sam_path, "w") as sam:
        run(["bwa", "mem", "-t", str(args.threads), ref_path, os.path.join(args.out, "reads_1.fq"),
             os.path.join(args.out, "reads_2.fq")], stdout=sam, stderr=subprocess.DEVNULL)
    bam_path = os.path.join(args.out, "a.bam")
    run(["samtools", "sort", "-@", str(args.threads), "-o", bam_path, sam_path],
        stderr=subprocess.DEVNULL)
    run(["samtools", "index", bam_path])
    for name in ("a.sam", "reads_1.fq", "reads_2.fq"):
        os.remove(os.path.join(args.out, name))
    for suffix in (".amb", ".ann", ".bwt", ".pac", ".sa"):
        os.remove(ref_path + suffix)
    return 0


if __name__ == "__main__":
    sys.exit(main())
