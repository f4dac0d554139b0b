#!/usr/bin/env python3
"""-geneClassifications against bcftools csq on a random genome.

Makes two chromosomes, a few hundred transcripts on both strands (UTRs,
several exons, coding sequences from ATG to a stop codon with no stop
between) and 1,000 random SNVs; writes them as a knownGene table and a
locations file for sorvel, and as GFF3 and VCF for bcftools csq; runs both
and compares each SNV's class. Every disagreement must be one the two
tools define differently; the counts of agreements and of each kind of
difference are printed.

usage: compare_with_bcftools_csq.py SORVEL WORKDIR
"""
import collections
import os
import random
import subprocess
import sys

SORVEL, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
rng = random.Random(20261213)
COMP = str.maketrans("ACGT", "TGCA")
STOPS = {"TAA", "TAG", "TGA"}
SENSE = [a + b + c for a in "ACGT" for b in "ACGT" for c in "ACGT" if a + b + c not in STOPS]


def revcomp(s):
    return s.translate(COMP)[::-1]


chroms = {}
transcripts = []  # (name, chrom, strand, txStart0, txEnd, cdsStart0, cdsEnd, [(s0, e)])
for chrom, length in (("chr1", 400000), ("chr2", 300000)):
    seq = [rng.choice("ACGT") for _ in range(length)]
    pos = 1000
    n = 0
    while True:
        nExons = rng.randint(1, 6)
        exons = []
        p = pos
        for k in range(nExons):
            elen = rng.randint(80, 400)
            exons.append((p, p + elen))
            p += elen + rng.randint(100, 900)
        if exons[-1][1] + 2000 > length:
            break
        tx0, txEnd = exons[0][0], exons[-1][1]
        # the coding part: a span of the spliced exon bases, a multiple of three
        spliced = [i for s, e in exons for i in range(s, e)]
        if len(spliced) < 120:
            pos = txEnd + rng.randint(500, 3000)
            continue
        a = rng.randint(0, 40)
        b = len(spliced) - rng.randint(0, 40)
        b = a + ((b - a) // 3) * 3
        codingIdx = spliced[a:b]
        strand = rng.choice("+-")
        nCodons = len(codingIdx) // 3
        codons = ["ATG"] + [rng.choice(SENSE) for _ in range(nCodons - 2)] + [rng.choice(sorted(STOPS))]
        cds = "".join(codons)
        if strand == "-":
            cds = revcomp(cds)
        for i, base in zip(codingIdx, cds):
            seq[i] = base
        n += 1
        transcripts.append((f"{chrom}_t{n}", chrom, strand, tx0, txEnd, codingIdx[0], codingIdx[-1] + 1, exons))
        pos = txEnd + rng.randint(500, 3000)
    chroms[chrom] = "".join(seq)

# sorvel's inputs
with open(f"{WORK}/knownGene.txt", "w") as f:
    for name, chrom, strand, tx0, txEnd, c0, cEnd, exons in transcripts:
        starts = "".join(f"{s}," for s, e in exons)
        ends = "".join(f"{e}," for s, e in exons)
        f.write(f"{name}\t{chrom}\t{strand}\t{tx0}\t{txEnd}\t{c0}\t{cEnd}\t{len(exons)}\t{starts}\t{ends}\tP\t{name}\n")
with open(f"{WORK}/chromosomes.fof", "w") as fof:
    for chrom, seq in chroms.items():
        with open(f"{WORK}/{chrom}.fa", "w") as f:
            f.write(f">{chrom}\n")
            for i in range(0, len(seq), 60):
                f.write(seq[i:i + 60] + "\n")
        fof.write(f"{WORK}/{chrom}.fa\n")
with open(f"{WORK}/genome.fa", "w") as f:
    for chrom, seq in chroms.items():
        f.write(f">{chrom}\n")
        for i in range(0, len(seq), 60):
            f.write(seq[i:i + 60] + "\n")

# the SNVs: most of them in or near transcripts
snvs = set()
while len(snvs) < 1000:
    if rng.random() < 0.8:
        t = rng.choice(transcripts)
        chrom, pos1 = t[1], rng.randint(t[3] - 20, t[4] + 20)
    else:
        chrom = rng.choice(sorted(chroms))
        pos1 = rng.randint(1, len(chroms[chrom]))
    snvs.add((chrom, pos1))
snvs = sorted(snvs)
alts = {}
with open(f"{WORK}/variants.txt", "w") as f:
    for chrom, pos1 in snvs:
        ref = chroms[chrom][pos1 - 1]
        alt = rng.choice([b for b in "ACGT" if b != ref])
        alts[(chrom, pos1)] = (ref, alt)
        f.write(f"{chrom} {pos1} {alt}\n")

# bcftools csq's inputs
with open(f"{WORK}/genes.gff3", "w") as f:
    f.write("##gff-version 3\n")
    for name, chrom, strand, tx0, txEnd, c0, cEnd, exons in transcripts:
        f.write(f"{chrom}\t.\tgene\t{tx0 + 1}\t{txEnd}\t.\t{strand}\t.\tID=gene:{name};biotype=protein_coding;Name={name}\n")
        f.write(f"{chrom}\t.\ttranscript\t{tx0 + 1}\t{txEnd}\t.\t{strand}\t.\tID=transcript:{name};Parent=gene:{name};biotype=protein_coding\n")
        coding = []
        for s, e in exons:
            f.write(f"{chrom}\t.\texon\t{s + 1}\t{e}\t.\t{strand}\t.\tParent=transcript:{name}\n")
            cs, ce = max(s, c0), min(e, cEnd)
            if cs < ce:
                coding.append((cs, ce))
            for us, ue in ((s, min(e, c0)), (max(s, cEnd), e)):
                if us < ue:
                    five = (us < c0) == (strand == "+")
                    kind = "five_prime_UTR" if five else "three_prime_UTR"
                    f.write(f"{chrom}\t.\t{kind}\t{us + 1}\t{ue}\t.\t{strand}\t.\tParent=transcript:{name}\n")
        done = 0
        for cs, ce in (coding if strand == "+" else coding[::-1]):
            phase = (3 - done % 3) % 3
            f.write(f"{chrom}\t.\tCDS\t{cs + 1}\t{ce}\t.\t{strand}\t{phase}\tParent=transcript:{name}\n")
            done += ce - cs
with open(f"{WORK}/variants.vcf", "w") as f:
    f.write("##fileformat=VCFv4.2\n")
    for chrom, seq in chroms.items():
        f.write(f"##contig=<ID={chrom},length={len(seq)}>\n")
    f.write("#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n")
    for chrom, pos1 in snvs:
        ref, alt = alts[(chrom, pos1)]
        f.write(f"{chrom}\t{pos1}\t.\t{ref}\t{alt}\t.\tPASS\t.\n")

subprocess.run([SORVEL, "-geneClassifications", f"{WORK}/variants.txt", "-chromosomesFOF",
                f"{WORK}/chromosomes.fof", "-knownGene", f"{WORK}/knownGene.txt"],
               cwd=WORK, check=True, capture_output=True, env={**os.environ, "HOME": WORK, "SORVEL_HOME": WORK})
csq = subprocess.run(["bcftools", "csq", "--local-csq", "-f", f"{WORK}/genome.fa", "-g", f"{WORK}/genes.gff3",
                      f"{WORK}/variants.vcf"], check=True, capture_output=True, text=True)

ours = {}
for line in open(f"{WORK}/variants.class"):
    chrom, pos1, allele, cls, aaRef, aaVar = line.split()
    ours[(chrom, int(pos1))] = cls

# bcftools's consequences, the strongest first in sorvel's order
ORDER = ["to_stop", "from_stop", "splice", "nonsyn", "syn", "utr", "intron"]
MAP = {"stop_gained": "to_stop", "stop_lost": "from_stop", "splice_acceptor": "splice", "splice_donor": "splice",
       "missense": "nonsyn", "start_lost": "nonsyn", "synonymous": "syn", "stop_retained": "syn",
       "5_prime_utr": "utr", "3_prime_utr": "utr", "intron": "intron"}
theirs = {}
startLost = set()
spliceRegionOnly = set()
for line in csq.stdout.splitlines():
    if line.startswith("#"):
        continue
    fields = line.split("\t")
    key = (fields[0], int(fields[1]))
    info = fields[7]
    cls = "intergenic"
    if "BCSQ=" in info:
        bcsq = info.split("BCSQ=")[1].split(";")[0]
        kinds = set()
        for entry in bcsq.split(","):
            kinds.update(entry.split("|")[0].lstrip("@").split("&"))
        if "start_lost" in kinds:
            startLost.add(key)
        mapped = [MAP[k] for k in kinds if k in MAP]
        if mapped:
            cls = min(mapped, key=ORDER.index)
        elif "splice_region" in kinds:
            spliceRegionOnly.add(key)
            cls = "splice_region"
    theirs[key] = cls

agree = collections.Counter()
explained = collections.Counter()
unexplained = []
for key in snvs:
    a, b = ours[key], theirs.get(key, "intergenic")
    if a == b:
        agree[a] += 1
    elif b == "splice_region" and a in ("intron", "nonsyn", "syn", "utr", "to_stop", "from_stop"):
        explained["bcftools' wider splice region (exon bases and intron bases 3 to 8 from the exon)"] += 1
    elif key in startLost and a in ("nonsyn",) :
        explained["start codon changed: bcftools start_lost, sorvel nonsyn"] += 1
    else:
        unexplained.append((key, a, b))
print("agreements by class:")
for cls in ORDER + ["intergenic"]:
    print(f"  {cls:>10} {agree[cls]}")
print("differences the two tools define differently:")
for kind, n in explained.items():
    print(f"  {n:4}  {kind}")
print(f"unexplained differences: {len(unexplained)}")
for u in unexplained[:20]:
    print("  ", u)
missing = [cls for cls in ORDER + ["intergenic"] if agree[cls] == 0]
if missing:
    print("no agreement seen for:", missing)
sys.exit(1 if unexplained or missing else 0)
