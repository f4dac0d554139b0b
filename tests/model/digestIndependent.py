#!/usr/bin/python3
"""Checks the digest's restriction sites against EMBOSS fuzznuc and
Biopython's Bio.Restriction.

    digestIndependent.py linear.fasta circle.fasta enzymes.txt sorvel.txt workdir

enzymes.txt: "name site" per line. sorvel.txt: lines
"linear <name> <0-based start> <strands>" (strands 1 the given strand, 2 the
other, 3 both) and "circular <name> <0-based start>", the sites the program
found in the linear sequence and, through its digest of insert and vector,
in the circle.

For each enzyme and topology:
  - the program's site starts must equal fuzznuc's (both strands; for the
    circle, fuzznuc searches the sequence with its first bases appended);
  - the cut positions that Biopython's search reports must equal those that
    follow from fuzznuc's sites and the enzyme's cut offsets (fst5 on the
    given strand, fst3 on the other), so that the sites of the two programs
    agree as well. In the linear sequence a cut outside it is not reported
    by Biopython and is left out.
Prints each difference and exits 1 when there is one.
"""
import os
import subprocess
import sys

from Bio import Restriction
from Bio.Seq import Seq
from Bio import SeqIO


def fuzznuc_sites(sequence, site, workdir, name):
    """(1-based start, strand) of every hit on both strands."""
    path = os.path.join(workdir, name + ".fa")
    with open(path, "w") as f:
        f.write(">s\n" + sequence + "\n")
    out = subprocess.run(["fuzznuc", "-sequence", path, "-pattern", site.upper(), "-complement", "Y",
                          "-rformat", "excel", "-outfile", "stdout", "-auto"],
                         check=True, capture_output=True, text=True).stdout
    hits = set()
    for line in out.splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) >= 5:
            hits.add((int(fields[1]), fields[4]))
    return hits


def main():
    linear_path, circle_path, enzymes_path, ours_path, workdir = sys.argv[1:6]
    linear = str(next(SeqIO.parse(linear_path, "fasta")).seq).upper()
    circle = str(next(SeqIO.parse(circle_path, "fasta")).seq).upper()
    enzymes = [line.split() for line in open(enzymes_path) if line.strip()]
    ours = {}
    for line in open(ours_path):
        f = line.split()
        ours.setdefault((f[0], f[1]), set()).add(int(f[2]) + 1)
    failures = 0
    checked = 0
    for name, site in enzymes:
        enzyme = getattr(Restriction, name)
        if enzyme.site.upper() != site.upper():
            print("%s: Biopython's site %s differs from the table's %s" % (name, enzyme.site, site))
            failures += 1
            continue
        for topology, sequence in (("linear", linear), ("circular", circle)):
            n = len(sequence)
            m = len(site)
            if topology == "circular":
                hits = {(s, strand) for s, strand in
                        fuzznuc_sites(sequence + sequence[:m - 1], site, workdir, name + "_c") if s <= n}
            else:
                hits = fuzznuc_sites(sequence, site, workdir, name + "_l")
            fuzznuc_starts = {s for s, _ in hits}
            our_starts = ours.get((topology, name), set())
            if our_starts != fuzznuc_starts:
                print("%s %s: sorvel's sites differ from fuzznuc's: only sorvel %s, only fuzznuc %s" %
                      (topology, name, sorted(our_starts - fuzznuc_starts)[:10],
                       sorted(fuzznuc_starts - our_starts)[:10]))
                failures += 1
            expected = set()
            for s, strand in hits:
                if strand == "+" or enzyme.is_palindromic():
                    cut = s + enzyme.fst5
                else:
                    cut = s - enzyme.fst3
                if topology == "circular":
                    expected.add((cut - 1) % n + 1)
                elif 1 <= cut <= n:
                    expected.add(cut)
            found = enzyme.search(Seq(sequence), linear=(topology == "linear"))
            found = {(c - 1) % n + 1 for c in found} if topology == "circular" else set(found)
            if found != expected:
                print("%s %s: Biopython's cuts differ from those of the sites: only Biopython %s, only sites %s" %
                      (topology, name, sorted(found - expected)[:10], sorted(expected - found)[:10]))
                failures += 1
            checked += len(fuzznuc_starts)
    print("checked %d sites of %d enzymes" % (checked, len(enzymes)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
