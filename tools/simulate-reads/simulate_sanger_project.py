#!/usr/bin/env python3
"""Makes a project from Sanger-like reads of a random genome, assembled by
MIRA (Debian mira-assembler), with the true place of every read.

Reads come from templates of two libraries (both ends read, now and then
one mate missing); their qualities are low at the start, high in the middle
and fall off towards the end, and a few reads have long poor ends; errors
follow the qualities. MIRA assembles them without editing any base, so
the reads of its ace file are the simulated ones. Writes into --out:

  genome.fa                   the genome
  edit_dir/project.ace        MIRA's assembly (-OUT:ora=yes), naming the
                              phd ball in a WA item
  phdball_dir/phd.ball.1      every read's bases and qualities
  truth.tsv                   read, template, library, strand, true first
                              and last genome position (1-based)

With --region FROM-TO only the reads that lie within those genome bases are
kept (and assembled); they are the very reads the whole genome's project
has there, so a stretch of a large project can stand in for it.

usage: simulate_sanger_project.py --out DIR [--length 45000] [--coverage 6] [--seed 1] [--region FROM-TO]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

COMPLEMENT = str.maketrans("ACGT", "TGCA")


def revcomp(s):
    return s.translate(COMPLEMENT)[::-1]


def qualities(rng, length, poor_end):
    """A Sanger-like quality profile."""
    q = []
    tail = rng.randint(150, 300) if poor_end else rng.randint(60, 140)
    for i in range(length):
        if i < 25:
            base = 8 + i
        elif i > length - tail:
            base = max(4, 40 - (i - (length - tail)) * (36 if poor_end else 30) // tail)
        else:
            base = 40
        q.append(max(2, min(60, base + rng.randint(-5, 5))))
    return q


def sequence_read(rng, truth, q):
    """The read's bases: errors by quality (mostly substitutions, some
    indels); the quality list is kept aligned to the bases, and so is the
    list of the truth index (0-based) each base was read from."""
    bases, quals, places = [], [], []
    for i, (b, x) in enumerate(zip(truth, q)):
        if rng.random() < 10 ** (-x / 10):
            kind = rng.random()
            if kind < 0.8:
                bases.append(rng.choice([c for c in "ACGT" if c != b]))
                quals.append(x)
                places.append(i)
            elif kind < 0.9:
                continue  # a base lost
            else:
                bases += [b, rng.choice("ACGT")]
                quals += [x, x]
                places += [i, i]
        else:
            bases.append(b)
            quals.append(x)
            places.append(i)
    return "".join(bases), quals, places


def write_phd_entry(f, name, bases, quals):
    """One read of a phd ball."""
    f.write("BEGIN_SEQUENCE %s 1\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s\nABI_THUMBPRINT: 0\n"
            "OMBRY_VERSION: 0.980904.e\nCALL_METHOD: ombry\nQUALITY_LEVELS: 99\n"
            "TIME: Sat Jan  1 11:11:11 2000\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: %d\n"
            "CHEM: term\nDYE: big\n\nEND_COMMENT\n\nBEGIN_DNA\n" % (name, name, 12 * len(bases) + 6))
    for i, (b, q) in enumerate(zip(bases, quals)):
        f.write("%s %d %d\n" % (b.lower(), q, 6 + 12 * i))
    f.write("END_DNA\n\nEND_SEQUENCE\n\n")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", required=True)
    p.add_argument("--length", type=int, default=45000)
    p.add_argument("--coverage", type=float, default=6.0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--threads", type=int, default=2)
    p.add_argument("--region", help="FROM-TO: keep only the reads that lie within these genome bases (1-based); "
                   "the reads are drawn as for the whole genome, so a region of a project has the same reads there")
    args = p.parse_args()
    region = None
    if args.region:
        m = re.fullmatch(r"(\d+)-(\d+)", args.region)
        if not m or not 1 <= int(m.group(1)) <= int(m.group(2)) <= args.length:
            p.error("--region must be FROM-TO within the genome, not %s" % args.region)
        region = (int(m.group(1)), int(m.group(2)))
    rng = random.Random(args.seed)
    genome = "".join(rng.choice("AACGTT") for _ in range(args.length))  # AT-rich like a chloroplast
    libraries = [("lib3k", 3000, 300), ("lib10k", 10000, 1000)]
    reads = []  # name, template, lib, strand, start, end, bases, quals
    total, n = 0, 0
    while total < args.coverage * args.length:
        lib, mean, sd = libraries[0] if rng.random() < 0.7 else libraries[1]
        size = max(1200, int(rng.gauss(mean, sd)))
        if size >= args.length:
            continue
        start = rng.randint(0, args.length - size)
        template = "T%05d" % n
        n += 1
        for suffix, strand in ((".b1", "+"), (".g1", "-")):
            if rng.random() < 0.08:
                continue  # a mate that failed
            length = min(rng.randint(600, 900), size)
            lo = start if strand == "+" else start + size - length
            true = genome[lo:lo + length]
            if strand == "-":
                true = revcomp(true)
            q = qualities(rng, len(true), rng.random() < 0.05)
            bases, quals, _ = sequence_read(rng, true, q)
            total += length
            if region and not region[0] <= lo + 1 <= lo + length <= region[1]:
                continue
            reads.append((template + suffix, template, lib, strand, lo + 1, lo + length, bases, quals))
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "edit_dir"))
    os.makedirs(os.path.join(out, "phdball_dir"))
    with open(os.path.join(out, "genome.fa"), "w") as f:
        f.write(">genome\n" + "\n".join(genome[i:i + 60] for i in range(0, len(genome), 60)) + "\n")
    with open(os.path.join(out, "truth.tsv"), "w") as f:
        for r in reads:
            f.write("%s\t%s\t%s\t%s\t%d\t%d\n" % r[:6])
    with open(os.path.join(out, "phdball_dir", "phd.ball.1"), "w") as f:
        for name, template, lib, strand, lo, hi, bases, quals in reads:
            write_phd_entry(f, name, bases, quals)
    work = tempfile.mkdtemp(prefix="simulate_sanger_")
    try:
        with open(os.path.join(work, "reads.fasta"), "w") as f, open(os.path.join(work, "reads.fasta.qual"), "w") as g:
            for r in reads:
                f.write(">%s\n%s\n" % (r[0], r[6]))
                g.write(">%s\n%s\n" % (r[0], " ".join(map(str, r[7]))))
        with open(os.path.join(work, "manifest.conf"), "w") as f:
            f.write("project = project\njob = genome,denovo,accurate\n"
                    "parameters = -GE:not=%d -OUT:ora=yes:orc=no:orm=no:orw=no -NW:cmrnl=no:cac=warn:cdrn=no:ctp=no "
                    "-CO:fnic=yes -ED:mace=no:gbre=no:eks=no SANGER_SETTINGS -ED:ehpo=no -CL:pec=no\n"
                    "readgroup = reads\ntechnology = sanger\ndata = reads.fasta\n" % args.threads)
        # MIRA faults in tables of half a gigabyte page by page; huge pages,
        # where the kernel gives them on request, make that cheap and change
        # nothing of the assembly
        env = dict(os.environ)
        if "glibc.malloc.hugetlb" not in env.get("GLIBC_TUNABLES", ""):
            env["GLIBC_TUNABLES"] = ":".join(t for t in (env.get("GLIBC_TUNABLES"), "glibc.malloc.hugetlb=1") if t)
        r = subprocess.run(["mira", "manifest.conf"], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True, env=env)
        if r.returncode != 0:
            sys.stderr.write(r.stdout[-3000:])
            return 1
        ace = os.path.join(work, "project_assembly", "project_d_results", "project_out.ace")
        # the ace file names the phd ball, so that loading it reads every
        # read's qualities (and a read's template and library, where the
        # ball has them) from there
        with open(ace) as f, open(os.path.join(out, "edit_dir", "project.ace"), "w") as g:
            shutil.copyfileobj(f, g)
            g.write("\nWA{\nphdBall simulate_sanger_project 000101:000000\n../phdball_dir/phd.ball.1\n}\n")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d reads of %d templates, %d bases of genome, into %s" % (len(reads), n, args.length, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
