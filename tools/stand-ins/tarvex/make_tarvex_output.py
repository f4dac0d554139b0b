#!/usr/bin/python3
"""make_tarvex_output.py (stand-in): the output file of the read mapper
tarvex, written from real alignments.

    make_tarvex_output.py [--pairs] <reference fasta> <sam file> <output file>

The reads of the SAM file (bwa mem of simulated pairs, for example) become
tarvex's alignment lines: the chromosomes of the reference are laid end to
end, each read's place becomes a genomic position in that concatenation,
and its alignment (CIGAR against the reference) becomes tarvex's encoded
alignment string of type 2: one character per alignment column, 33 + 5 g +
r, with g the reference symbol (index in "ACGTMSKWRYNNEFIJ-") and r the
read symbol (index in "ACGT-"). An insertion column has the genomic symbol
"-", a deletion column the read symbol "-". The qualities have one
character per column (a deletion column gets "!"). A read on the reverse
strand is written as the reference shows it, with its alignment
coordinates descending (read length, 1); an unmapped read (genomic
position 0) is written as it was sequenced, against N. Soft-clipped bases
are written as insertion columns before or after the aligned ones, so that
no base is lost. Secondary and supplementary records, and pairs with a
base other than A, C, G or T, are left out.

With --pairs the output is the form the mapper writes for paired runs:
the alignment strings use the code table of type 1 (one letter a column:
A, C, G, T a match; M m K k R r Y y S s W w a mismatch, E e F f I i J j
a base against a gap, upper case with the reference's base first); the
second mate's read positions follow the first's (77 to 152 for 76-base
mates); the mapping score is bwa's mapping quality; a pair with no mate
placed gets no line; and a line
"Sequence file: <name> <pairs> entries, <reads> reads" announces the block.

Output: the header lines tarvex writes (the "max used read length" line,
".cref file:", "# Run date:time " with the chromosome list ">name
COORDS:first-last"), "START_ALIGNMENTS <pairs>", one line per pair (13
tokens) or single read (7 tokens), and "END_ALIGNMENTS".
"""
import re
import sys

GENOMIC = "ACGTMSKWRYNNEFIJ-"
READ = "ACGT-"


def read_fasta(path):
    seqs, order, name = {}, [], None
    for line in open(path):
        line = line.strip()
        if line.startswith(">"):
            name = line[1:].split()[0]
            order.append(name)
            seqs[name] = []
        elif name:
            seqs[name].append(line.upper())
    return order, {k: "".join(v) for k, v in seqs.items()}


# type 1: (genome, read) of each letter that is not a match
TYPE1 = {("A", "C"): "M", ("C", "A"): "m", ("G", "T"): "K", ("T", "G"): "k",
         ("A", "G"): "R", ("G", "A"): "r", ("C", "T"): "Y", ("T", "C"): "y",
         ("C", "G"): "S", ("G", "C"): "s", ("A", "T"): "W", ("T", "A"): "w",
         ("A", "-"): "E", ("-", "A"): "e", ("C", "-"): "F", ("-", "C"): "f",
         ("G", "-"): "I", ("-", "G"): "i", ("T", "-"): "J", ("-", "T"): "j"}
CODE_TYPE = [2]


def encode(columns):
    if CODE_TYPE[0] == 1:
        # a column the table cannot show (a reference N) stands for itself
        return "".join(g if g == r else TYPE1.get((g, r), r) for g, r in columns)
    return "".join(chr(33 + 5 * GENOMIC.index(g) + READ.index(r)) for g, r in columns)


def read_fields(rec, ref, starts):
    """coord1, coord2, genomic position, encoded string, qualities of one record."""
    flag, chrom, pos, cigar, seq, qual = int(rec[1]), rec[2], int(rec[3]), rec[5], rec[9].upper(), rec[10]
    if qual == "*":
        qual = "5" * len(seq)
    if flag & 4:
        if flag & 16:  # as sequenced
            seq = seq[::-1].translate(str.maketrans("ACGT", "TGCA"))
            qual = qual[::-1]
        unplaced = ((b, b) for b in seq) if CODE_TYPE[0] == 1 else (("N", b) for b in seq)
        return 1, len(seq), 0, encode(unplaced), qual
    columns, quals = [], []
    i, p = 0, pos - 1
    reference = ref[chrom]
    for length, op in re.findall(r"(\d+)([MIDNSHP=X])", cigar):
        length = int(length)
        if op in "M=X":
            for _ in range(length):
                columns.append((reference[p], seq[i]))
                quals.append(qual[i])
                i += 1
                p += 1
        elif op in "IS":
            for _ in range(length):
                columns.append(("-", seq[i]))
                quals.append(qual[i])
                i += 1
        elif op in "DN":
            for _ in range(length):
                columns.append((reference[p], "-"))
                quals.append("!")
                p += 1
    genomic = starts[chrom] + pos - 1
    c1, c2 = (len(seq), 1) if flag & 16 else (1, len(seq))
    return c1, c2, genomic, encode(columns), "".join(quals)


def main():
    args = sys.argv[1:]
    pairs_form = args[:1] == ["--pairs"]
    if pairs_form:
        args = args[1:]
        CODE_TYPE[0] = 1
    reference_path, sam_path, out_path = args[:3]
    order, ref = read_fasta(reference_path)
    starts, ends, at = {}, {}, 1
    for name in order:
        starts[name], ends[name] = at, at + len(ref[name]) - 1
        at = ends[name] + 1
    pairs = {}
    names = []
    max_length = 0
    for line in open(sam_path):
        if line.startswith("@"):
            continue
        rec = line.rstrip("\n").split("\t")
        flag = int(rec[1])
        if flag & 0x900:
            continue
        if rec[0] not in pairs:
            pairs[rec[0]] = {}
            names.append(rec[0])
        which = 2 if flag & 128 else 1
        pairs[rec[0]][which] = rec
        max_length = max(max_length, len(rec[9]))
    lines = []
    for name in names:
        reads = pairs[name]
        if any(set(r[9].upper()) - set("ACGT") for r in reads.values()):
            continue
        if pairs_form and all(int(r[1]) & 4 for r in reads.values()):
            continue  # the mapper writes no line for a pair it could not place
        fields = []
        offset = 0
        for which in sorted(reads):
            c1, c2, genomic, encoded, quals = read_fields(reads[which], ref, starts)
            score = 0
            if pairs_form:
                score = int(reads[which][4]) if genomic else 0
                if which == 2:
                    offset = len(reads[1][9]) if 1 in reads else len(reads[2][9])
            fields.append("%d %d %d %d %s %s" % (score, c1 + offset, c2 + offset, genomic, encoded, quals))
        lines.append(name + " " + " ".join(fields))
    with open(out_path, "w") as out:
        out.write("Settings of the run: max used read length %d, seed length 14\n" % max_length)
        out.write(".cref file: %s.cref\n" % reference_path)
        out.write("# Run date:time 261213:000000\n")
        for name in order:
            out.write(">%s  COORDS:%d-%d\n" % (name, starts[name], ends[name]))
        if pairs_form:
            out.write("Sequence file: %s %d entries, %d reads\n" % (sam_path, len(names), 2 * len(names)))
        out.write("START_ALIGNMENTS %d\n" % len(lines))
        for line in lines:
            out.write(line + "\n")
        out.write("END_ALIGNMENTS\n")


main()
