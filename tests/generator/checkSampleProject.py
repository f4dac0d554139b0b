#!/usr/bin/python3
"""Reads a generated sample project with Biopython and checks that its files
agree with each other: counts, consensus, base segments, clipping, and the
reads' bases, times and phd data. Exit 0 when sound, 1 with the faults
listed, 77 when Biopython is missing."""

import argparse
import collections
import os
import sys

try:
    from Bio import SeqIO
    from Bio.Sequencing import Ace
except ImportError:
    print("Biopython is not installed")
    sys.exit(77)

COMPLEMENT = str.maketrans("acgtn", "tgcan")


def own_direction(padded, complemented):
    bases = padded.lower().replace("*", "")
    return bases[::-1].translate(COMPLEMENT) if complemented else bases


def phd_tag_faults(path):
    """Tags in phd data (BEGIN_TAG blocks) must lie on their read's bases."""
    faults, tags = [], 0
    name, bases, in_dna = None, 0, False
    with open(path) as handle:
        for line in handle:
            if line.startswith("BEGIN_SEQUENCE"):
                name, bases = line.split()[1], 0
            elif line.startswith("BEGIN_DNA"):
                in_dna = True
            elif line.startswith("END_DNA"):
                in_dna = False
            elif in_dna:
                bases += 1
            elif line.startswith("UNPADDED_READ_POS:"):
                tags += 1
                start, end = (int(w) for w in line.split()[1:3])
                if not 1 <= start <= end <= bases:
                    faults.append("%s: phd tag %d..%d outside 1..%d in %s" % (name, start, end, bases, path))
    return faults, tags


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--project", required=True)
    parser.add_argument("--contigs", type=int, required=True)
    parser.add_argument("--reads", type=int, required=True)
    parser.add_argument("--name", default="sample")
    args = parser.parse_args()

    faults = []
    edit_dir = os.path.join(args.project, "edit_dir")
    ace_path = os.path.join(edit_dir, args.name + ".fasta.screen.ace.1")
    with open(ace_path) as handle:
        ace = Ace.read(handle)

    if ace.ncontigs != args.contigs or len(ace.contigs) != args.contigs:
        faults.append("contigs: AS says %d, found %d, expected %d" % (ace.ncontigs, len(ace.contigs), args.contigs))
    reads_found = sum(len(c.reads) for c in ace.contigs)
    if ace.nreads != args.reads or reads_found != args.reads:
        faults.append("reads: AS says %d, found %d, expected %d" % (ace.nreads, reads_found, args.reads))

    ball_path = os.path.join(args.project, "phdball_dir", "phd.ball.1")
    ball = {}
    if os.path.exists(ball_path):
        ball = {r.id: r for r in SeqIO.parse(ball_path, "phd")}
        if len(ball) != args.reads:
            faults.append("phd ball holds %d entries, expected %d" % (len(ball), args.reads))
        tag_faults, phd_tags = phd_tag_faults(ball_path)
        faults.extend(tag_faults)
        if phd_tags == 0 and args.reads >= 20:
            faults.append("no tags in the phd ball")
        wa_balls = [w for w in (ace.wa or []) if w.tag_type == "phdBall"]
        if len(wa_balls) != 1 or not os.path.samefile(os.path.join(edit_dir, wa_balls[0].info[0]), ball_path):
            faults.append("no phdBall WA item naming the phd ball")
    phd_dir = os.path.join(args.project, "phd_dir")

    disagreements = columns = read_bases = read_tags = consensus_tags = 0
    for contig in ace.contigs:
        length = len(contig.sequence)
        if length != contig.nbases:
            faults.append("%s: CO says %d bases, found %d" % (contig.name, contig.nbases, length))
        if len(contig.quality) != length - contig.sequence.count("*"):
            faults.append("%s: %d qualities for %d bases" % (contig.name, len(contig.quality),
                                                          length - contig.sequence.count("*")))
        names = [a.name for a in contig.af]
        if len(set(names)) != contig.nreads or len(contig.reads) != contig.nreads:
            faults.append("%s: AF/RD records do not match the CO read count" % contig.name)
        starts = [a.padded_start for a in contig.af]
        if starts != sorted(starts):
            faults.append("%s: AF lines not in order of their left ends" % contig.name)
        expected = 1
        for seg in contig.bs:
            if seg.padded_start != expected or seg.padded_end < seg.padded_start or seg.name not in names:
                faults.append("%s: base segments do not tile the consensus at %d" % (contig.name, expected))
                break
            expected = seg.padded_end + 1
        if expected != length + 1:
            faults.append("%s: base segments end at %d of %d" % (contig.name, expected - 1, length))

        for tag in contig.ct or []:
            if tag.name != contig.name or not 1 <= tag.padded_start <= tag.padded_end <= length:
                faults.append("%s: consensus tag %s %d..%d is off the contig" % (contig.name, tag.tag_type,
                                                                             tag.padded_start, tag.padded_end))
        consensus_tags += len(contig.ct or [])

        af = {a.name: a for a in contig.af}
        votes = [collections.Counter() for _ in range(length + 1)]
        for read in contig.reads:
            name = read.rd.name
            bases = read.rd.sequence
            if len(bases) != read.rd.padded_bases:
                faults.append("%s: RD says %d bases, found %d" % (name, read.rd.padded_bases, len(bases)))
            qa = read.qa
            for first, last in ((qa.qual_clipping_start, qa.qual_clipping_end),
                                (qa.align_clipping_start, qa.align_clipping_end)):
                if not 1 <= first <= last <= len(bases):
                    faults.append("%s: QA range %d..%d outside 1..%d" % (name, first, last, len(bases)))
            for tag in read.rt or []:
                if tag.name != name or not 1 <= tag.padded_start <= tag.padded_end <= len(bases):
                    faults.append("%s: read tag %s %d..%d is off the read" % (name, tag.tag_type,
                                                                          tag.padded_start, tag.padded_end))
            read_tags += len(read.rt or [])
            start = af[name].padded_start
            for k in range(qa.qual_clipping_start, qa.qual_clipping_end + 1):
                column = start + k - 1
                if 1 <= column <= length:
                    votes[column][bases[k - 1].lower()] += 1
            if read.ds.phd_file != name + ".phd.1" or read.ds.chromat_file != name:
                faults.append("%s: DS names %s and %s" % (name, read.ds.phd_file, read.ds.chromat_file))
            own = own_direction(bases, af[name].coru == "C")
            read_bases += len(own)
            sources = []
            if ball:
                sources.append(("phd ball", ball.get(name)))
            single = os.path.join(phd_dir, name + ".phd.1")
            if os.path.isdir(phd_dir):
                sources.append((single, SeqIO.read(single, "phd") if os.path.exists(single) else None))
            for where, phd in sources:
                if phd is None:
                    faults.append("%s: no phd data in %s" % (name, where))
                elif str(phd.seq) != own:
                    faults.append("%s: bases in %s differ from the ace file" % (name, where))
                elif phd.annotations.get("time") != read.ds.time:
                    faults.append("%s: TIME %r in %s, %r in the ace file" % (name, phd.annotations.get("time"),
                                                                            where, read.ds.time))
                elif not all(0 <= q <= 100 for q in phd.letter_annotations["phred_quality"]):
                    faults.append("%s: quality out of range in %s" % (name, where))
        for column in range(1, length + 1):
            if votes[column]:
                columns += 1
                if votes[column].most_common(1)[0][0] != contig.sequence[column - 1].lower():
                    disagreements += 1
    if read_tags == 0 and args.reads >= 50:
        faults.append("no read tags")
    if consensus_tags < args.contigs:
        faults.append("only %d consensus tags for %d contigs" % (consensus_tags, args.contigs))
    if columns == 0 or disagreements * 100 > columns:
        faults.append("consensus disagrees with the reads' majority at %d of %d columns" % (disagreements, columns))

    for fault in faults[:20]:
        print(fault)
    print("%d contigs, %d reads, %d read bases, %d read tags, %d consensus tags, %d faults"
          % (len(ace.contigs), reads_found, read_bases, read_tags, consensus_tags, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
