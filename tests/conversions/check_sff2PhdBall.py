#!/usr/bin/python3
"""-sff2PhdBall against Biopython and the vendor's files.

1. The real SFF file: every read as sorvel's SFF reader makes it (sffDump)
   has Biopython's name, bases, qualities and clip range ("sff") and the
   bases and qualities of the vendor's untrimmed FASTA and QUAL; every entry
   of the phd ball -sff2PhdBall writes has the bases and qualities of
   Biopython's trimmed reads ("sff-trim") and of the vendor's trimmed FASTA
   and QUAL, and peak positions 19 i + 15 of the untrimmed read.
2. A paired SFF file made from the real reads with Biopython's SFF writer,
   with linkers placed inside some reads: a read with one linker becomes a
   _left mate (reverse-complemented) and a _right mate with template and
   primer items, also for a linker whose reverse complement is another
   linker of the linker file; a read with two linkers is dropped and
   reported; a read whose linker leaves too little on one side keeps its
   longer side; a read holding pUC is dropped; the others are written whole.
3. The real file with its index moved between the reads: read as Biopython
   reads it, and converted as the real file is.

usage: check_sff2PhdBall.py sorvel sffDump data-directory build-directory work-directory
"""
import os
import re
import shutil
import subprocess
import sys

from Bio import SeqIO
from Bio.Seq import Seq

FLX = "gttggaaccgaaagggtttgaattcaaaccctttcggttccaac"
TITANIUM1 = "tcgtataacttcgtataatgtatgctatacgaagttattacg"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def fasta_and_qual(fasta, qual):
    seqs = {r.id: str(r.seq).lower() for r in SeqIO.parse(fasta, "fasta")}
    quals = {}
    name = None
    for line in open(qual):
        if line.startswith(">"):
            name = line[1:].split()[0]
            quals[name] = []
        else:
            quals[name] += [int(q) for q in line.split()]
    return seqs, quals


def clip_range(record):
    a = record.annotations
    n = len(record.seq)
    left = max(1, a["clip_qual_left"] + 1, a["clip_adapter_left"] + 1)
    right = n
    for value in (a["clip_qual_right"], a["clip_adapter_right"]):
        if value and value < right:
            right = value
    return left, right


def convert(sorvel, build, work, sff, extra_settings=""):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "edit_dir"))
    os.makedirs(os.path.join(work, "home"))
    with open(os.path.join(work, "edit_dir", ".sorvelrc"), "w") as f:
        f.write("sorvel.fullPathnameOfMunkettScript: %s/bin/munkett.perl\n" % build)
        f.write("sorvel.454LinkerSequences: %s/lib/screenLibs/sffLinkers.fa\n" % build)
        f.write("sorvel.munkettAgainstThis: %s/lib/screenLibs/munkett.fa\n" % build)
        f.write(extra_settings)
    env = dict(os.environ, HOME=os.path.join(work, "home"), SORVEL_HOME=build)
    env.pop("SORVEL_PARAMETERS", None)
    run = subprocess.run([sorvel, "-sff2PhdBall", sff, "-phdBall", "../out.ball"], cwd=os.path.join(work, "edit_dir"),
                         env=env, capture_output=True, text=True)
    if run.returncode != 0:
        fail("sorvel -sff2PhdBall %s ended with %d: %s" % (sff, run.returncode, run.stderr))
    ball = os.path.join(work, "out.ball")
    return ball, open(ball).read(), run


def entries(ball_text):
    """Per entry: name, CHROMAT_FILE value, bases, qualities, peaks, items text."""
    out = []
    for m in re.finditer(r"BEGIN_SEQUENCE (\S+) 1\n(.*?)END_SEQUENCE\n\n((?:WR\{.*?\}\n\n)*)", ball_text, re.S):
        body = m.group(2)
        chromat = re.search(r"CHROMAT_FILE: (\S+)", body).group(1)
        dna = body.split("BEGIN_DNA\n")[1].split("END_DNA")[0].split()
        out.append((m.group(1), chromat, "".join(dna[0::3]), [int(q) for q in dna[1::3]],
                    [int(p) for p in dna[2::3]], m.group(3)))
    return out


def check_real(sorvel, dump, data, build, work):
    sff = os.path.join(data, "E3MFGYR02_random_10_reads.sff")
    untrimmed = list(SeqIO.parse(sff, "sff"))
    trimmed = list(SeqIO.parse(sff, "sff-trim"))
    vendor_seqs, vendor_quals = fasta_and_qual(os.path.join(data, "E3MFGYR02_random_10_reads_no_trim.fasta"),
                                               os.path.join(data, "E3MFGYR02_random_10_reads_no_trim.qual"))
    vendor_trim_seqs, vendor_trim_quals = fasta_and_qual(os.path.join(data, "E3MFGYR02_random_10_reads.fasta"),
                                                         os.path.join(data, "E3MFGYR02_random_10_reads.qual"))
    lines = subprocess.run([dump, sff], capture_output=True, text=True, check=True).stdout.splitlines()
    if len(lines) != len(untrimmed) or not lines:
        fail("sffDump read %d reads, Biopython %d" % (len(lines), len(untrimmed)))
    for line, record in zip(lines, untrimmed):
        name, left, right, trace_max, bases, quals, peaks = line.split("\t")
        quals = [int(q) for q in quals.split()]
        peaks = [int(p) for p in peaks.split()]
        if name != record.id or bases != str(record.seq).lower() or quals != record.letter_annotations[
                "phred_quality"]:
            fail("read %s differs from Biopython's %s" % (name, record.id))
        if (int(left), int(right)) != clip_range(record):
            fail("read %s: clip %s..%s, Biopython's clip points give %s" % (name, left, right, clip_range(record)))
        if bases != vendor_seqs[name] or quals != vendor_quals[name]:
            fail("read %s differs from the vendor's untrimmed FASTA or QUAL" % name)
        if peaks != [19 * i + 15 for i in range(len(bases))] or int(trace_max) != 19 * len(bases) + 11:
            fail("read %s: peaks or trace length not on the 19-point grid" % name)

    _, text, run = convert(sorvel, build, os.path.join(work, "real"), sff)
    got = entries(text)
    if [e[0] for e in got] != [r.id for r in trimmed]:
        fail("the ball holds %s, Biopython %s" % ([e[0] for e in got], [r.id for r in trimmed]))
    for (name, chromat, bases, quals, peaks, items), record, full in zip(got, trimmed, untrimmed):
        if bases != str(record.seq).lower() or quals != record.letter_annotations["phred_quality"]:
            fail("entry %s differs from Biopython's trimmed read" % name)
        if bases != vendor_trim_seqs[name] or quals != vendor_trim_quals[name]:
            fail("entry %s differs from the vendor's trimmed FASTA or QUAL" % name)
        left = clip_range(full)[0]
        if peaks != [19 * (left - 1 + i) + 15 for i in range(len(bases))]:
            fail("entry %s: peaks are not those of the untrimmed read" % name)
        if chromat != "sff:E3MFGYR02_random_10_reads.sff:" + name or items:
            fail("entry %s: CHROMAT_FILE %s, items %r" % (name, chromat, items))
    return untrimmed


def check_paired(sorvel, build, work, real):
    puc = "".join(l.strip() for l in open(os.path.join(build, "lib", "screenLibs", "munkett.fa"))
                  if not l.startswith(">")).lower()
    records = []
    expect = {}  # name -> what the ball must hold

    def add(template, seq, what):
        record = template[:]  # a copy with its annotations
        record.id = template.id
        record.letter_annotations = {}
        record.seq = Seq(seq.upper())
        record.letter_annotations["phred_quality"] = [20 + (i * 7) % 20 for i in range(len(seq))]
        record.annotations = dict(template.annotations)
        record.annotations["flow_index"] = [1] * len(seq)
        for k in ("clip_qual_left", "clip_qual_right", "clip_adapter_left", "clip_adapter_right"):
            record.annotations[k] = 0
        records.append(record)
        expect[record.id] = (seq, record.letter_annotations["phred_quality"], what)

    plain = [str(r.seq).lower() for r in real]
    add(real[0], plain[0][:80] + FLX + plain[1][:90], "pair")
    add(real[1], plain[1][:70] + TITANIUM1 + plain[2][:60], "pair")
    add(real[2], plain[2][:50] + FLX + plain[3][:50] + FLX + plain[4][:50], "dropped")
    add(real[3], plain[3][:10] + FLX + plain[4][:120], "right side")
    add(real[4], plain[4][:60] + puc[500:700] + plain[5][:60], "puc")
    for r, s in zip(real[5:], plain[5:]):
        add(r, s, "whole")
    sff = os.path.join(work, "paired.sff")
    os.makedirs(work, exist_ok=True)
    SeqIO.write(records, sff, "sff")

    _, text, run = convert(sorvel, build, os.path.join(work, "pairedRun"), sff)
    if "dropping read %s because it has 2 linker matches" % real[2].id not in run.stderr:
        fail("the read with two linkers is not reported: %s" % run.stderr)
    if "because its reverse complement is titaniumLinker" not in run.stderr:
        fail("the titanium linkers were complemented: %s" % run.stderr)
    got = {e[0]: e for e in entries(text)}
    order = [e[0] for e in entries(text)]
    want_order = [real[0].id + "_left", real[0].id + "_right", real[1].id + "_left", real[1].id + "_right",
                  real[3].id] + [r.id for r in real[5:]]
    if order != want_order:
        fail("the ball holds %s, expected %s" % (order, want_order))

    def revcomp(s):
        return str(Seq(s).reverse_complement()).lower()

    for name, linker in ((real[0].id, FLX), (real[1].id, TITANIUM1)):
        seq, quals, _ = expect[name]
        at = seq.index(linker)
        left, right = seq[:at], seq[at + len(linker):]
        e_left, e_right = got[name + "_left"], got[name + "_right"]
        if e_left[2] != revcomp(left) or e_left[3] != quals[:at][::-1]:
            fail("%s_left is not the reverse complement of the bases before the linker" % name)
        if e_right[2] != right or e_right[3] != quals[at + len(linker):]:
            fail("%s_right is not the bases after the linker" % name)
        if e_left[1] != "sff:-f:paired.sff:" + name or e_right[1] != "sff:paired.sff:" + name:
            fail("%s: CHROMAT_FILE lines %s %s" % (name, e_left[1], e_right[1]))
        for e, primer in ((e_left, "univ fwd"), (e_right, "univ rev")):
            if not re.fullmatch(r"WR\{\ntemplate sorvel-sff2PhdBall \d{6}:\d{6}\nname: %s\nlib: 454PairedRead\n\}\n\n"
                                r"WR\{\nprimer sorvel-sff2PhdBall \d{6}:\d{6}\ntype: %s\n\}\n\n" % (re.escape(name),
                                                                                                    primer), e[5]):
                fail("%s: items %r" % (e[0], e[5]))
    # the linker found by the screening: the read keeps its longer side
    seq, quals, _ = expect[real[3].id]
    at = seq.index(FLX) + len(FLX)
    if got[real[3].id][2] != seq[at:] or got[real[3].id][3] != quals[at:]:
        fail("%s does not keep the side after its linker" % real[3].id)
    for r in real[5:]:
        if got[r.id][2] != expect[r.id][0] or got[r.id][3] != expect[r.id][1]:
            fail("%s is not written whole" % r.id)
    print("OK: %d reads of the real file, %d entries of the paired file" % (len(real), len(order)))


def check_index_between_reads(sorvel, dump, data, build, work):
    """The real file with its index moved between its 4th and 5th reads,
    the index length not counting the zeros that pad it to 8 bytes, as
    Roche's tools write such files: Biopython and sorvel read the same
    reads, and the conversion writes what it writes for the real file."""
    import struct
    sff = os.path.join(data, "E3MFGYR02_random_10_reads.sff")
    data_bytes = open(sff, "rb").read()
    index_offset, index_length, n_reads, header_length = struct.unpack(">QIIH", data_bytes[8:26])
    flows = struct.unpack(">H", data_bytes[28:30])[0]
    index = data_bytes[index_offset:index_offset + index_length]
    # the reads, each a read header and its data section
    reads, at = [], header_length
    for _ in range(n_reads):
        if at == index_offset:
            at += (index_length + 7) // 8 * 8
        read_header_length, _, n_bases = struct.unpack(">HHI", data_bytes[at:at + 8])
        size = read_header_length + (2 * flows + 3 * n_bases + 7) // 8 * 8
        reads.append(data_bytes[at:at + size])
        at += size
    if len(index) % 8 == 0:
        index = index[:-1]  # a length that needs padding
    moved = bytearray(data_bytes[:header_length] + b"".join(reads[:4]))
    new_offset = len(moved)
    moved += index + b"\0" * ((8 - len(index) % 8) % 8) + b"".join(reads[4:])
    moved[8:20] = struct.pack(">QI", new_offset, len(index))
    os.makedirs(work, exist_ok=True)
    middle = os.path.join(work, "index_in_middle.sff")
    open(middle, "wb").write(bytes(moved))

    bio = [(r.id, str(r.seq).lower()) for r in SeqIO.parse(middle, "sff")]
    original = [(r.id, str(r.seq).lower()) for r in SeqIO.parse(sff, "sff")]
    if bio != original:
        fail("Biopython reads the moved file otherwise: the test file is not what it should be")
    lines = subprocess.run([dump, middle], capture_output=True, text=True)
    if lines.returncode != 0:
        fail("sffDump refuses the file with its index between the reads: " + lines.stderr)
    got = [(l.split("\t")[0], l.split("\t")[4]) for l in lines.stdout.splitlines()]
    if got != bio:
        fail("sorvel reads %s, Biopython %s" % ([g[0] for g in got], [b[0] for b in bio]))
    _, text, _ = convert(sorvel, build, os.path.join(work, "middleRun"), middle)
    _, text_real, _ = convert(sorvel, build, os.path.join(work, "middleRunReal"), sff)

    def without_run(t):
        return re.sub(r"TIME: [^\n]*|index_in_middle.sff|E3MFGYR02_random_10_reads.sff", "", t)
    if without_run(text) != without_run(text_real):
        fail("the file with its index between the reads converts otherwise")
    print("OK: the index between the reads (length %d, padded) is passed over" % len(index))


def main():
    sorvel, dump, data, build, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    real = check_real(sorvel, dump, data, build, work)
    check_paired(sorvel, build, work, real)
    check_index_between_reads(sorvel, dump, data, build, work)


main()
