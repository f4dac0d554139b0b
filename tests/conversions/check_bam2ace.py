#!/usr/bin/python3
"""-bam2Ace on a simulated, mapped project, checked from outside.

Three regions of a 20 kb reference (reads with planted SNPs and indels,
mapped by bwa mem) are converted twice: with the default subregions (one
per region) and with small subregions, so that reads are carried from one
subregion into the next. Each result must be a project whose ace file and
phd ball both this program (aceLoadDump) and Biopython read, alike; every contig's unpadded consensus is the
reference (samtools faidx); every read's unpadded bases are its BAM SEQ and
its aligned part starts at its BAM position; a read is placed once; samtools
view -c counts at least the reads chosen; the log ends with the "cd " and
"ace file: " lines. Then the BAM's M operations are rewritten as =/X against
the reference, and that BAM must convert to the same ace file; so must the
BAM whose bases samtools calmd -e wrote as "=". A BAM file cut in half is
refused.

Usage: check_bam2ace.py <sorvel> <simulate_reads.py> <work dir> <aceLoadDump>
"""
import os
import re
import shutil
import subprocess
import sys

from Bio.Sequencing import Ace

REGIONS = [("chr1", 1000, 3600), ("chr1", 9000, 12000), ("chr1", 15000, 17500)]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message)


def run(command, cwd, **kw):
    return subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.PIPE, universal_newlines=True,
                          **kw).stdout


def samtools_region(work, region):
    name, start, end = region
    text = run(["samtools", "faidx", "ref.fa", "%s:%d-%d" % (name, start, end)], work)
    return "".join(text.split("\n")[1:]).upper()


def bam_records(work, bam, region):
    """Primary mapped records over the region: (name with /1 or /2) -> (pos, seq)."""
    name, start, end = region
    records = {}
    text = run(["samtools", "view", "-F", "0x904", bam, "%s:%d-%d" % (name, start, end)], work)
    for line in text.splitlines():
        f = line.split("\t")
        flag = int(f[1])
        suffix = "/1" if flag & 0x40 else "/2" if flag & 0x80 else ""
        records[f[0] + suffix] = (int(f[3]), f[9])
    return records


def convert(sorvel, work, bam, directory, settings=""):
    with open(os.path.join(work, ".sorvelrc"), "w") as f:
        f.write(settings)
    env = dict(os.environ, HOME=work)
    result = subprocess.run([sorvel, "-bam2Ace", "-bamFile", bam, "-regionsFile", "three.regions",
                             "-newAceFilename", "three.ace", "-dir", directory], cwd=work, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    if result.returncode != 0:
        fail("-bam2Ace on %s ended with %d: %s" % (bam, result.returncode, result.stderr[-2000:]))
        return None
    return result


def landed_reader_view(dump, edit_dir, ace):
    """This program's own loading of the ace file and its phd balls."""
    result = subprocess.run([dump, ace], cwd=edit_dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            universal_newlines=True)
    if result.returncode != 0:
        return None, result.stderr[-2000:]
    return [l for l in result.stdout.splitlines() if l.split(" ", 1)[0] in ("CONTIG", "READ", "TAG")], None


def biopython_view(record):
    """The same lines made from Biopython's reading."""
    lines = []
    for contig in record.contigs:
        lines.append("CONTIG %s %s" % (contig.name, contig.sequence.upper()))
        for af, read in sorted(zip(contig.af, contig.reads), key=lambda p: p[0].name):
            lines.append("READ %s %s %d %d %d %s" % (af.name, af.coru, af.padded_start, read.qa.align_clipping_start,
                                                     read.qa.align_clipping_end, read.rd.sequence.upper()))
    return lines


def check_project(work, bam, directory, result, label, dump):
    ace = os.path.join(work, directory, "edit_dir", "three.ace")
    ball = os.path.join(work, directory, "phdball_dir", "phd.ball.1")
    for path in (ace, ball):
        if not os.path.isfile(path):
            fail("%s: %s was not written" % (label, path))
            return
    with open(os.path.join(work, "auto.fof")) as f:
        log = os.path.join(work, f.readline().strip())
    with open(log) as f:
        last = f.read().splitlines()[-2:]
    expected = ["cd " + directory + "/edit_dir/", "ace file: three.ace"]
    if last != expected:
        fail("%s: the log ends with %r, not %r" % (label, last, expected))

    # one mates-file line per chosen read whose mate was not looked for or
    # not found: mate reference index, its position in 20 columns, name, flag
    with open(os.path.join(work, directory, "edit_dir", "three.mates")) as f:
        mates = f.read().splitlines()
    written = int(re.search(r"^nMateWrittenToFile = (\d+)$", result.stderr, re.M).group(1))
    if len(mates) != written or not all(re.match(r"^-?\d+ [ \d,]{19}[\d,] \S+ \d+ ", l) for l in mates):
        fail("%s: %d mates-file lines (%d written), such as %r" % (label, len(mates), written, mates[:1]))
    record = Ace.read(open(ace))
    landed, error = landed_reader_view(dump, os.path.dirname(ace), "three.ace")
    if error:
        fail("%s: this program's reader refuses the project: %s" % (label, error))
    else:
        # per contig its reads in name order, without the consensus tags
        ours, contig_lines = [], []
        for line in landed + ["CONTIG"]:
            if line.startswith("CONTIG"):
                ours += sorted(contig_lines, key=lambda l: (not l.startswith("CONTIG"), l.split()[1]))
                contig_lines = []
            if not line.startswith("TAG"):
                contig_lines.append(line)
        theirs = biopython_view(record)
        if ours != theirs:
            fail("%s: this program and Biopython read the ace file differently" % label)
    if record.ncontigs != len(REGIONS) or len(record.contigs) != len(REGIONS):
        fail("%s: %d contigs instead of %d" % (label, len(record.contigs), len(REGIONS)))
        return
    names_in_ball = re.findall(r"^BEGIN_SEQUENCE (\S+) 1$", open(ball).read(), re.M)
    placed = []
    for contig, region in zip(record.contigs, REGIONS):
        name, start, end = region
        if contig.name != "%s_%d_%d" % region:
            fail("%s: contig %s for region %s" % (label, contig.name, region))
        padded = contig.sequence.upper()
        reference = samtools_region(work, region)
        if padded.replace("*", "") != reference:
            fail("%s: the consensus of %s is not the reference" % (label, contig.name))
        unpadded_at = []  # unpadded position (1-based) of each padded column
        n = 0
        for c in padded:
            if c != "*":
                n += 1
            unpadded_at.append(n)
        records = bam_records(work, bam, region)
        count = int(run(["samtools", "view", "-c", "-F", "0x904", bam, "%s:%d-%d" % region], work))
        if count < len(contig.reads):
            fail("%s: %d reads chosen but samtools counts %d over %s" % (label, len(contig.reads), count, region))
        for af, read in zip(contig.af, contig.reads):
            placed.append(af.name)
            if af.name not in records:
                fail("%s: read %s of %s is not a primary record over the region" % (label, af.name, contig.name))
                continue
            pos, seq = records[af.name]
            bases = read.rd.sequence.upper()
            if bases.replace("*", "") != seq.upper():
                fail("%s: the bases of %s are not its BAM SEQ" % (label, af.name))
            # the aligned part begins at the BAM position (reads starting
            # before the contig are cut at its start)
            clip_start = read.qa.align_clipping_start
            column = af.padded_start + clip_start - 2  # 0-based padded consensus column
            if pos >= start and unpadded_at[column] != pos - start + 1:
                fail("%s: %s starts its aligned part at %d, not at its BAM position %d" %
                     (label, af.name, unpadded_at[column] + start - 1, pos))
            # the aligned part agrees with the consensus but for variants
            # and sequencing errors
            mismatches = compared = 0
            for k in range(clip_start - 1, read.qa.align_clipping_end):
                c = af.padded_start - 1 + k
                if 0 <= c < len(padded) and bases[k] != "*" and padded[c] != "*":
                    compared += 1
                    mismatches += bases[k] != padded[c]
            if compared == 0 or mismatches > 0.1 * compared:
                fail("%s: %s disagrees with the consensus at %d of %d bases" % (label, af.name, mismatches, compared))
    if len(set(placed)) != len(placed):
        fail("%s: a read name is placed twice" % label)
    if sorted(names_in_ball) != sorted(placed):
        fail("%s: the phd ball's reads are not the ace file's" % label)
    print("%s: %d reads in %d contigs" % (label, len(placed), len(record.contigs)))


def rewrite_as_equal_and_different(work):
    """b.bam: a.bam with each M operation split into = and X runs."""
    with open(os.path.join(work, "ref.fa")) as f:
        reference = "".join(line.strip() for line in f if not line.startswith(">")).upper()
    sam = run(["samtools", "view", "-h", "a.bam"], work)
    out = []
    for line in sam.splitlines():
        f = line.split("\t")
        if line.startswith("@") or f[5] == "*":
            out.append(line)
            continue
        ref, query, cigar = int(f[3]) - 1, 0, []
        for length, op in re.findall(r"(\d+)([MIDNSHP=X])", f[5]):
            length = int(length)
            if op != "M":
                cigar.append((length, op))
            else:
                for k in range(length):
                    same = f[9][query + k].upper() == reference[ref + k]
                    kind = "=" if same else "X"
                    if cigar and cigar[-1][1] == kind:
                        cigar[-1] = (cigar[-1][0] + 1, kind)
                    else:
                        cigar.append((1, kind))
            if op in "MDN=X":
                ref += length
            if op in "MIS=X":
                query += length
        f[5] = "".join("%d%s" % c for c in cigar)
        out.append("\t".join(f))
    with open(os.path.join(work, "b.sam"), "w") as f:
        f.write("\n".join(out) + "\n")
    run(["samtools", "view", "-b", "-o", "b.bam", "b.sam"], work)
    run(["samtools", "index", "b.bam"], work)


def normalized(path):
    """A file's text without the run's times and dates."""
    with open(path) as f:
        text = f.read()
    text = re.sub(r"TIME: .*", "TIME:", text)
    return re.sub(r" bam2Ace (\d+ \d+ )?\d{6}:\d{6}", " bam2Ace", text)


def main():
    sorvel, simulate, work, dump = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    subprocess.run([sys.executable, simulate, "--out", work, "--length", "20000", "--seed", "5", "--snps", "24",
                    "--indels", "16"], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(work, "three.regions"), "w") as f:
        f.write("BEGIN_SEQ_FASTA\nchr1 ref.fa\nEND_SEQ_FASTA\n")
        for region in reversed(REGIONS):
            f.write("%s %d %d\n" % region)

    small = "sorvel.bam2AceSubregionSize: 1200\nsorvel.bam2AceSubregionOverlapSize: 250\n"
    for settings, directory, label in (("", "whole", "one subregion a region"), (small, "small", "small subregions")):
        result = convert(sorvel, work, "a.bam", directory, settings)
        if result:
            check_project(work, "a.bam", directory, result, label, dump)

    rewrite_as_equal_and_different(work)
    for settings, directory in (("", "whole"), (small, "small")):
        label = "=/X of " + directory
        if convert(sorvel, work, "b.bam", directory + "EX", settings):
            a = normalized(os.path.join(work, directory, "edit_dir", "three.ace"))
            b = normalized(os.path.join(work, directory + "EX", "edit_dir", "three.ace"))
            if a.replace("a.bam 0", "b.bam 0") != b:
                fail(label + ": the ace file differs from the one of the M operations")
            else:
                print(label + ": the same ace file")

    # bases written as "=" (samtools calmd -e) are the reference's bases
    sam = run(["samtools", "calmd", "-e", "a.bam", "ref.fa"], work, stderr=subprocess.DEVNULL)
    with open(os.path.join(work, "c.sam"), "w") as f:
        f.write(sam)
    equals = sum(line.split("\t")[9].count("=") for line in sam.splitlines() if not line.startswith("@"))
    run(["samtools", "view", "-b", "-o", "c.bam", "c.sam"], work)
    run(["samtools", "index", "c.bam"], work)
    if equals == 0:
        fail("samtools calmd -e wrote no = base")
    elif convert(sorvel, work, "c.bam", "wholeEqual"):
        a = normalized(os.path.join(work, "whole", "edit_dir", "three.ace"))
        c = normalized(os.path.join(work, "wholeEqual", "edit_dir", "three.ace"))
        ball_a = normalized(os.path.join(work, "whole", "phdball_dir", "phd.ball.1"))
        ball_c = normalized(os.path.join(work, "wholeEqual", "phdball_dir", "phd.ball.1"))
        if a.replace("a.bam 0", "c.bam 0") != c or ball_a != ball_c:
            fail("the BAM with %d = bases converts otherwise than the one with the bases" % equals)
        else:
            print("%d = bases: the same ace file and phd ball" % equals)

    # a BAM file cut in half (its index whole) is refused, and makes nothing
    with open(os.path.join(work, "a.bam"), "rb") as f:
        whole = f.read()
    with open(os.path.join(work, "d.bam"), "wb") as f:
        f.write(whole[:len(whole) // 2])
    shutil.copy(os.path.join(work, "a.bam.bai"), os.path.join(work, "d.bam.bai"))
    env = dict(os.environ, HOME=work)
    result = subprocess.run([sorvel, "-bam2Ace", "-bamFile", "d.bam", "-regionsFile", "three.regions",
                             "-newAceFilename", "three.ace", "-dir", "cut"], cwd=work, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    if result.returncode == 0 or "the bam file d.bam is truncated" not in result.stderr:
        fail("a BAM file cut in half ended with %d: %s" % (result.returncode, result.stderr[-2000:]))
    elif os.path.exists(os.path.join(work, "cut", "edit_dir", "three.ace")):
        fail("a BAM file cut in half left an ace file")
    else:
        print("a BAM file cut in half is refused")

    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
