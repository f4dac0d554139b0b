#!/usr/bin/python3
"""-sam2Trindle then -addReads: the SAM file's reads placed into an ace file
of its reference must sit where samtools view says they map.

An ace file of the reference (one contig per sequence, named as in the
SAM file, each holding the reference as one read) is made here with its
phd files; -sam2Trindle writes the phd ball and the alignment file of the
SAM file's reads; -addReads adds them. Every primary mapped record of the
BAM file (samtools view -F 0x904) must be a read of the new ace file (its
name with "_1" or "_2"), in the contig of its reference, on its strand,
with its aligned part starting at the record's position and ending at its
last reference base, counted on the unpadded consensus; no other read may
have been added.

usage: check_sam2Trindle_addReads.py sorvel reference.fa reads.sam reads.bam work-directory
"""
import os
import re
import shutil
import subprocess
import sys

from Bio import SeqIO
from Bio.Sequencing import Ace


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def write_project(root, reference):
    for d in ("edit_dir", "phd_dir", "phdball_dir", "home"):
        os.makedirs(os.path.join(root, d))
    contigs = [(r.id, str(r.seq).upper()) for r in SeqIO.parse(reference, "fasta")]
    time = "Thu Jan  1 00:00:00 2026"
    lines = ["AS %d %d" % (len(contigs), len(contigs)), ""]
    for name, seq in contigs:
        read = name + "_ref"
        chunks = [seq[i:i + 50] for i in range(0, len(seq), 50)]
        lines += ["CO %s %d 1 1 U" % (name, len(seq))] + chunks + ["", "BQ"]
        lines += [" ".join(["40"] * min(50, len(seq) - i)) for i in range(0, len(seq), 50)] + [""]
        lines += ["AF %s U 1" % read, "BS 1 %d %s" % (len(seq), read), ""]
        lines += ["RD %s %d 0 0" % (read, len(seq))] + chunks + [""]
        lines += ["QA 1 %d 1 %d" % (len(seq), len(seq)),
                  "DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: %s" % (read, read, time), ""]
        with open(os.path.join(root, "phd_dir", read + ".phd.1"), "w") as f:
            f.write("BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s\nTIME: %s\nCHEM: unknown\n\nEND_COMMENT\n\n"
                    "BEGIN_DNA\n" % (read, read, time))
            for i, b in enumerate(seq):
                f.write("%s 40 %d\n" % (b.lower(), 10 * i + 5))
            f.write("END_DNA\n\nEND_SEQUENCE\n")
    with open(os.path.join(root, "edit_dir", "ref.ace"), "w") as f:
        f.write("\n".join(lines) + "\n")


def span(cigar):
    return sum(int(n) for n, op in re.findall(r"(\d+)([MIDNSHP=X])", cigar) if op in "MDN=X")


def main():
    sorvel, reference, sam, bam, root = sys.argv[1:6]
    shutil.rmtree(root, ignore_errors=True)
    write_project(root, reference)
    edit = os.path.join(root, "edit_dir")
    env = dict(os.environ, HOME=os.path.join(root, "home"), SORVEL_HOME=os.path.join(root, "home"))
    env.pop("SORVEL_PARAMETERS", None)

    def run(args):
        r = subprocess.run([sorvel] + args, cwd=edit, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            fail("sorvel %s ended with %d: %s" % (" ".join(args), r.returncode, r.stderr[-3000:]))
        return r

    run(["-sam2Trindle", "-samFile", sam, "-phdBall", "sam.ball", "-chem", "solexa", "-alignmentFile", "aligned.txt"])
    with open(os.path.join(edit, "aligned.fof"), "w") as f:
        f.write("aligned.txt\n")
    r = run(["-addReads", "aligned.fof", "-chem", "solexa", "-ace", "ref.ace"])
    m = re.search(r"See new ace file (\S+)", r.stderr)
    if not m:
        fail("no new ace file named: %s" % r.stderr[-2000:])
    ace = Ace.read(open(os.path.join(edit, m.group(1))))

    placed = {}
    for contig in ace.contigs:
        consensus = contig.sequence
        unpadded_before = [0] * (len(consensus) + 2)
        for i, c in enumerate(consensus):
            unpadded_before[i + 1] = unpadded_before[i] + (c != "*")
        for af, rd in zip(contig.af, contig.reads):
            if af.name.endswith("_ref"):
                continue
            first = af.padded_start + rd.qa.align_clipping_start - 1
            last = af.padded_start + rd.qa.align_clipping_end - 1
            # the unpadded positions of the first and last aligned columns
            start = unpadded_before[first - 1] + 1
            end = unpadded_before[last]
            placed[af.name] = (contig.name, af.coru, start, end)

    expected = {}
    view = subprocess.run(["samtools", "view", "-F", "0x904", bam], capture_output=True, text=True, check=True).stdout
    for line in view.splitlines():
        f = line.split("\t")
        flag = int(f[1])
        name = f[0] + ("_1" if flag & 64 else "_2" if flag & 128 else "")
        pos = int(f[3])
        expected[name] = (f[2], "C" if flag & 16 else "U", pos, pos + span(f[5]) - 1)
    if not expected:
        fail("samtools view found no mapped records")
    missing = sorted(set(expected) - set(placed))
    extra = sorted(set(placed) - set(expected))
    if missing or extra:
        fail("%d reads not placed (%s), %d placed that samtools does not map (%s)" %
             (len(missing), missing[:5], len(extra), extra[:5]))
    wrong = [(n, placed[n], expected[n]) for n in expected if placed[n] != expected[n]]
    if wrong:
        fail("%d reads placed elsewhere than samtools says, e.g. %s" % (len(wrong), wrong[:3]))
    print("OK: %d reads placed where samtools view maps them" % len(expected))


main()
