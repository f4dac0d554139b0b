#!/usr/bin/python3
"""SNP reads for the -tagSNPs tests.

tagsnps_fixture.py make DIR
    In the generated project DIR: the longest read of the first contig (G)
    becomes the genome-region read (a "genomeRegion" whole-read item in its
    phd-ball entry); phd_dir/snp1.phd.1 is a stretch of the consensus under
    G with one base changed and tagged "polymorphism" (and a "comment" tag
    that must stay behind); phd_dir/snp2.phd.1 comes from the second contig,
    outside G, with a polymorphism tag; edit_dir/snps.fof lists both.
    Prints "G <read> <unpadded position of the SNP> <new base>".
tagsnps_fixture.py check ACE READ POSITION
    Prints the read's base at the unpadded consensus position and the names
    of the reads of the ace file that start with "snp".
"""
import os
import random
import sys

from Bio.Sequencing import Ace


def unpadded_of(cons):
    m = [0] * (len(cons) + 1)
    u = 0
    for i, c in enumerate(cons, 1):
        if c != "*":
            u += 1
        m[i] = u
    return m


def phd(name, bases, tags):
    lines = ["BEGIN_SEQUENCE %s" % name, "", "BEGIN_COMMENT", "CHROMAT_FILE: %s" % name,
             "TIME: Wed Mar 19 18:38:28 2008", "END_COMMENT", "BEGIN_DNA"]
    lines += ["%s 30" % b for b in bases]
    lines += ["END_DNA", "", "END_SEQUENCE", ""]
    for kind, pos in tags:
        lines += ["BEGIN_TAG", "TYPE: %s" % kind, "SOURCE: sorvel", "UNPADDED_READ_POS: %d %d" % (pos, pos),
                  "DATE: 08/03/19 18:38:28", "END_TAG", ""]
    return "\n".join(lines) + "\n"


def make(d):
    rec = Ace.read(open(os.path.join(d, "edit_dir", "sample.fasta.screen.ace.1")))
    c1, c2 = rec.contigs[0], rec.contigs[1]
    reads = [(len(r.rd.sequence), af.name, af.padded_start) for af, r in zip(c1.af, c1.reads) if af.coru == "U"]
    _, g, gstart = max(reads)
    glen = [len(r.rd.sequence) for af, r in zip(c1.af, c1.reads) if af.name == g][0]
    cons = c1.sequence.lower()
    m = unpadded_of(cons)
    a = m[max(gstart, 1)]
    b = m[min(gstart + glen - 1, len(cons))]
    ref = cons.replace("*", "")
    s = a + 30
    bases = list(ref[s - 1:s - 1 + 200])
    pos = s + 80
    new = random.Random(3).choice([x for x in "acgt" if x != bases[80]])
    bases[80] = new
    os.makedirs(os.path.join(d, "phd_dir"), exist_ok=True)
    open(os.path.join(d, "phd_dir", "snp1.phd.1"), "w").write(phd("snp1", bases, [("polymorphism", 81), ("comment", 10)]))
    ref2 = c2.sequence.lower().replace("*", "")
    open(os.path.join(d, "phd_dir", "snp2.phd.1"), "w").write(phd("snp2", ref2[100:300], [("polymorphism", 50)]))
    open(os.path.join(d, "edit_dir", "snps.fof"), "w").write("snp1\nsnp2\n")
    ball = os.path.join(d, "phdball_dir", "phd.ball.1")
    text = open(ball).read()
    at = text.index("BEGIN_SEQUENCE %s " % g)
    end = text.find("\nBEGIN_SEQUENCE ", at + 1)
    end = len(text) if end < 0 else end + 1
    text = text[:end] + "WR{\ngenomeRegion sorvel 080319:183828\nchr1 1 1000\n}\n\n" + text[end:]
    open(ball, "w").write(text)
    assert a < pos < b
    print("G %s %d %s" % (g, pos, new))


def check(ace, read, pos):
    rec = Ace.read(open(ace))
    for c in rec.contigs:
        m = unpadded_of(c.sequence)
        for af, r in zip(c.af, c.reads):
            if af.name.startswith("snp"):
                print("READ", af.name)
            if af.name == read:
                col = m.index(pos) if pos in m else -1
                while c.sequence[col - 1] == "*":
                    col += 1
                print("BASE", r.rd.sequence[col - af.padded_start].lower())


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        check(sys.argv[2], sys.argv[3], int(sys.argv[4]))
