#!/usr/bin/python3
"""reassembly_check.py OLD NEW CONTIG...: Biopython's reading of an ace file
before and after the named contigs were reassembled. Prints
  reads <old count> <new count> <reads named more than once in NEW>
  missing <reads of OLD not in NEW, or ->
  untouched <contigs of OLD other than the named ones that NEW holds with
            the same consensus and the same reads at the same places> of <their number>
  moved <reads of the named contigs now in contigs that are not untouched ones> of <their number>"""
import sys

from Bio.Sequencing import Ace

old = Ace.read(open(sys.argv[1]))
new = Ace.read(open(sys.argv[2]))
chosen = set(sys.argv[3:])


def placed(c):
    return sorted((af.name, af.coru, af.padded_start) for af in c.af)


oldReads = [af.name for c in old.contigs for af in c.af]
newReads = [af.name for c in new.contigs for af in c.af]
twice = len(newReads) - len(set(newReads))
print("reads %d %d %d" % (len(oldReads), len(newReads), twice))
missing = sorted(set(oldReads) - set(newReads))
print("missing " + (" ".join(missing) if missing else "-"))
newByKey = {}
for c in new.contigs:
    newByKey[(c.sequence, tuple(placed(c)))] = c.name
others = [c for c in old.contigs if c.name not in chosen]
same = [c for c in others if (c.sequence, tuple(placed(c))) in newByKey]
print("untouched %d of %d" % (len(same), len(others)))
keptNames = set(newByKey[(c.sequence, tuple(placed(c)))] for c in same)
chosenReads = set(af.name for c in old.contigs if c.name in chosen for af in c.af)
moved = set(af.name for c in new.contigs if c.name not in keptNames for af in c.af)
print("moved %d of %d" % (len(chosenReads & moved), len(chosenReads)))
