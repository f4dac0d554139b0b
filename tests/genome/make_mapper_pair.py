#!/usr/bin/python3
"""make_mapper_pair.py: both mappers' outputs of the same simulated pairs.

    make_mapper_pair.py <stand-in> <directory> <pairs> <seed> [<genome length>]

Writes into the directory: a random reference of two chromosomes (ref.fa,
of 60% and 40% of the genome length, 100,000 by default;
and chr1.fa, chr2.fa in lower case, with their file of files ref.fof), 76-base pairs simulated from it (wgsim),
bwa's mapping of them (bwa.sam, secondary and supplementary records left
out), the read mapper's output of that same mapping (same.tvout, from the
tarvex stand-in), and the read mapper's output of a perturbed copy of the
mapping (perturbed.tvout) with the changes listed in planted.txt:
  moved     pairs whose first mate (76M, consistent, mapping quality 60 on
            both mates) was moved 20,000 bases along chr1
  unmapped  pairs whose second mate the read mapper left unmapped
  dropped   pairs the read mapper could not place (no line)
and exons.txt, a few exomic regions.
"""
import os
import random
import subprocess
import sys


def run(args, **kw):
    subprocess.run(args, check=True, **kw)


def main():
    stand_in, directory, pairs, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    genome_length = int(sys.argv[5]) if len(sys.argv) > 5 else 100000
    os.makedirs(directory, exist_ok=True)
    rnd = random.Random(seed)
    path = lambda name: os.path.join(directory, name)
    chromosomes = [("chr1", genome_length * 3 // 5), ("chr2", genome_length - genome_length * 3 // 5)]
    # one file a chromosome for sorvel, all in one for bwa
    with open(path("ref.fa"), "w") as out, open(path("ref.fof"), "w") as fof:
        for name, length in chromosomes:
            bases = "".join(rnd.choices("ACGT", k=length))
            text = ">%s\n" % name + "".join(bases[i:i + 60] + "\n" for i in range(0, length, 60))
            out.write(text)
            with open(path(name + ".fa"), "w") as one:
                one.write(text.lower() if name == "chr2" else text)
            fof.write(path(name + ".fa") + "\n")
    with open(path("exons.txt"), "w") as out:
        out.write("chr1:1000-1200\nchr1:30000-30500\nchr2:5000-5100\n\n")
    run(["wgsim", "-N", str(pairs), "-1", "76", "-2", "76", "-d", "300", "-s", "30", "-e", "0.005",
         "-r", "0.001", "-R", "0.3", "-S", str(seed), path("ref.fa"), path("r1.fq"), path("r2.fq")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run(["bwa", "index", path("ref.fa")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(path("raw.sam"), "w") as out:
        run(["bwa", "mem", "-t", "4", "-v", "1", path("ref.fa"), path("r1.fq"), path("r2.fq")], stdout=out,
            stderr=subprocess.DEVNULL)
    with open(path("bwa.sam"), "w") as out:
        run(["samtools", "view", "-h", "-F", "0x900", path("raw.sam")], stdout=out)
    run([stand_in, "--pairs", path("ref.fa"), path("bwa.sam"), path("same.tvout")])

    header, records = [], {}
    order = []
    for line in open(path("bwa.sam")):
        if line.startswith("@"):
            header.append(line)
            continue
        f = line.rstrip("\n").split("\t")
        if f[0] not in records:
            records[f[0]] = {}
            order.append(f[0])
        records[f[0]][2 if int(f[1]) & 128 else 1] = f

    def both_plain(name):
        r = records[name]
        if 1 not in r or 2 not in r:
            return False
        a, b = r[1], r[2]
        return all(int(x[1]) & 4 == 0 and x[5] == "76M" and x[4] == "60" and x[2] == "chr1" for x in (a, b)) \
            and int(a[3]) < 30000 and abs(int(a[3]) - int(b[3])) <= 1000 \
            and (int(a[1]) & 16) != (int(b[1]) & 16)

    def both_mapped(name):
        r = records[name]
        return 1 in r and 2 in r and all(int(x[1]) & 4 == 0 for x in r.values())

    names = list(order)
    rnd.shuffle(names)
    moved = [n for n in names if both_plain(n)][:10]
    rest = [n for n in names if n not in moved and both_mapped(n)]
    unmapped, dropped = rest[:7], rest[7:12]
    for n in moved:
        records[n][1][3] = str(int(records[n][1][3]) + 20000)
    for n, which in [(n, 2) for n in unmapped] + [(n, w) for n in dropped for w in (1, 2)]:
        f = records[n][which]
        f[1] = str(int(f[1]) | 4)
        f[5] = "*"
    with open(path("perturbed.sam"), "w") as out:
        out.writelines(header)
        for n in order:
            for which in sorted(records[n]):
                out.write("\t".join(records[n][which]) + "\n")
    run([stand_in, "--pairs", path("ref.fa"), path("perturbed.sam"), path("perturbed.tvout")])
    with open(path("planted.txt"), "w") as out:
        for label, group in (("moved", moved), ("unmapped", unmapped), ("dropped", dropped)):
            out.write("%s %s\n" % (label, " ".join(sorted(group))))


main()
