#!/usr/bin/env python3
"""Compares, at every position of a simulated reference, the read depth and
the discrepancy counts of the BAM view's scan with samtools depth and samtools
mpileup on the same BAM file.

Usage: compare_scans_with_samtools.py <simulate_reads.py> <bamScanDump> <work dir>

samtools counts: records that are unmapped, secondary or supplementary are
left out (as the scan does); depth counts reads over deletions too (-J).
From mpileup (every base, with its quality, read name and flag): bases of
quality 30 or more by type (A, C, G, T, any other), deletions at their first
position judged by the quality of the base after them (the quality mpileup
shows for a deleted position), and insertions, at the position after them,
when one of the inserted bases (whose qualities come from samtools view) has
quality 30 or more. Soft clips, which mpileup does not show, are left out of
both sides.
"""
import os
import re
import subprocess
import sys

QUALITY_MINIMUM = 30
TYPE = {"A": 0, "C": 1, "G": 2, "T": 3}


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, universal_newlines=True).stdout


def read_reference(path):
    with open(path) as f:
        return "".join(line.strip() for line in f if not line.startswith(">")).upper()


def read_qualities(work):
    """(read name, flag) -> the read's base qualities."""
    qualities = {}
    for line in run(["samtools", "view", "-F", "0x904", "a.bam"], work).splitlines():
        fields = line.split("\t")
        qualities[(fields[0], fields[1])] = [ord(c) - 33 for c in fields[10]]
    return qualities


def parse_pileup_bases(text):
    """The entries of a bases column: (symbol, insertion length or 0)."""
    entries = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "^":
            i += 2
            continue
        if c == "$":
            i += 1
            continue
        if c in "+-":
            m = re.match(r"[+-](\d+)", text[i:])
            length = int(m.group(1))
            if c == "+":
                symbol, _ = entries[-1]
                entries[-1] = (symbol, length)
            i += len(m.group(0)) + length
            continue
        entries.append((c, 0))
        i += 1
    return entries


def expected_counts(work, reference):
    """Per position the six type counters and, seventh, the reads that count
    there only through an insertion (a read counts once at a position)."""
    length = len(reference)
    counts = [[0] * 7 for _ in range(length + 2)]
    qualities = read_qualities(work)
    out = run(["samtools", "mpileup", "-B", "-Q", "0", "-q", "0", "-d", "0", "-x", "--ff", "0x904",
               "-f", "ref.fa", "-O", "--output-extra", "QNAME,FLAG", "a.bam"], work)
    deleted_before = set()
    inserted_before = {}  # position -> reads with an insertion just before it
    for line in out.splitlines():
        fields = line.split("\t")
        pos = int(fields[1])
        entries = parse_pileup_bases(fields[4])
        quals = [ord(c) - 33 for c in fields[5]]
        positions = [int(x) for x in fields[6].split(",")]
        names = fields[7].split(",")
        flags = fields[8].split(",")
        assert len(entries) == len(quals) == len(positions) == len(names) == len(flags), line[:200]
        deleted_here = set()
        inserted_here = inserted_before.pop(pos, set())
        covered = set()
        ref_base = reference[pos - 1]
        for (symbol, inserted), qual, bp, name, flag in zip(entries, quals, positions, names, flags):
            key = (name, flag)
            if symbol == "*":
                deleted_here.add(key)
                if key not in deleted_before and qual >= QUALITY_MINIMUM:
                    counts[pos][5] += 1
                    covered.add(key)
            elif qual >= QUALITY_MINIMUM:
                base = ref_base if symbol in ".," else symbol.upper()
                kind = TYPE.get(base, 4)
                if not (kind == 4 and key in inserted_here):
                    counts[pos][kind] += 1
                    if kind != 4:
                        covered.add(key)
            if inserted:
                read_qualities_of = qualities[key]
                if max(read_qualities_of[bp:bp + inserted]) >= QUALITY_MINIMUM:
                    counts[pos + 1][4] += 1
                    inserted_before.setdefault(pos + 1, set()).add(key)
        counts[pos][6] += len(inserted_here - covered)
        deleted_before = deleted_here
    for pos, keys in inserted_before.items():
        counts[pos][6] += len(keys)
    return counts


def main():
    simulate, dump, work = sys.argv[1:4]
    subprocess.run([sys.executable, simulate, "--out", work, "--length", "20000", "--n-stretch",
                    "50", "--seed", "7"], check=True)
    reference = read_reference(os.path.join(work, "ref.fa"))
    depth = {}
    for line in run(["samtools", "depth", "-a", "-J", "-g", "0x600", "-G", "0x800", "a.bam"],
                    work).splitlines():
        _, pos, value = line.split("\t")
        depth[int(pos)] = int(value)
    counts = expected_counts(work, reference)

    failures = []
    seen = 0
    for line in run([dump, "a.bam", "refs.fof", "3000", "ignoreSoftTrimmed"], work).splitlines():
        pos, read_depth, _, filtered_depth, discrepancies, kind = (int(x) for x in line.split("\t"))
        seen += 1
        ref_base = reference[pos - 1]
        row = counts[pos]
        if ref_base == "N":
            want_filtered, want_discrepancies, want_kind = 0, 0, 0
        else:
            ref_type = TYPE.get(ref_base, 4)
            want_filtered = row[0] + row[1] + row[2] + row[3] + row[5] + row[6]
            want_discrepancies, want_kind = 0, 0
            for t in range(6):
                if t != ref_type and row[t] > want_discrepancies:
                    want_discrepancies, want_kind = row[t], t
        got = (read_depth, filtered_depth, discrepancies, kind)
        want = (depth.get(pos, 0), want_filtered, want_discrepancies, want_kind)
        if got != want:
            failures.append("position %d: scan (depth, filtered depth, discrepant, type) %s, "
                            "samtools %s" % (pos, got, want))
    if seen != len(reference):
        failures.append("the scan gave %d positions for a reference of %d" % (seen, len(reference)))
    for f in failures[:20]:
        print(f)
    print("%d positions compared, %d differ" % (seen, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
