#!/usr/bin/env python3
"""-findBamProblems on a simulated, mapped project: status 0, the problems
file's header, a region over every planted variant, a changed setting in the
header, and a truncated BAM file refused without a problems file.

Usage: check_find_bam_problems.py <sorvel> <simulate_reads.py> <work dir>
"""
import os
import re
import shutil
import subprocess
import sys


def run_sorvel(sorvel, work, bam, nav, threads=None):
    env = dict(os.environ, HOME=work, SORVEL_HOME=work)
    if threads is not None:
        env["SORVEL_THREADS"] = str(threads)
    return subprocess.run([sorvel, "-findBamProblems", "-bamFile", bam, "-referenceFOF", "refs.fof",
                           "-nav", nav], cwd=work, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, universal_newlines=True)


def read_reference(work):
    with open(os.path.join(work, "ref.fa")) as f:
        return "".join(line.strip() for line in f if not line.startswith(">")).upper()


def counted_positions(reference, kind, pos, ref_allele, alt_allele):
    """1-based positions where the scan may count a planted variant: a SNP
    where it is; an indel at any place the aligner may shift it to within
    a repeat (a deletion counts at its first deleted base, an insertion at
    the base after it)."""
    if kind == "snp":
        return pos, pos
    if kind == "del":
        size = len(ref_allele) - 1
        first = pos - 1  # 0-based first deleted base
        low = first
        while low > 0 and reference[low - 1] == reference[low - 1 + size]:
            low -= 1
        high = first
        while high + size < len(reference) and reference[high] == reference[high + size]:
            high += 1
        return low + 1, high + 1
    inserted = alt_allele[1:]
    after = pos - 1  # 0-based base after the insertion
    low, s = after, inserted
    while low > 0 and reference[low - 1] == s[-1]:
        s = s[-1] + s[:-1]
        low -= 1
    high, s = after, inserted
    while high < len(reference) and reference[high] == s[0]:
        s = s[1:] + s[0]
        high += 1
    return low + 1, high + 1


def main():
    sorvel, simulate, work = sys.argv[1:4]
    failures = []
    subprocess.run([sys.executable, simulate, "--out", work, "--length", "20000", "--seed", "3",
                    "--snps", "20", "--indels", "12"], check=True)
    r = run_sorvel(sorvel, work, "a.bam", "p.txt")
    if r.returncode != 0:
        failures.append("status %d: %s" % (r.returncode, r.stderr))
    if "see p.txt" not in r.stderr:
        failures.append("no pointer to the problems file on stderr")
    with open(os.path.join(work, "p.txt")) as f:
        lines = f.read().split("\n")
    header = [
        "@CO\tonly printing BVFindProblems parameters that are different than the defaults",
        "@CO\tto see defaults, type sorvel -printSorvelrcResources | grep BVFindProblems",
        "@SQ\tSN:chr1\tLN:20000\tAS:0"]
    if lines[:3] != header:
        failures.append("header %r" % lines[:3])
    regions = []
    for line in lines[3:]:
        if not line:
            continue
        name, start, end, strand, description = line.split("\t")
        if name != "chr1" or strand != "+" or not description:
            failures.append("data line %r" % line)
        regions.append((int(start), int(end)))
        # a read counts once at a position, however long its insertion: never
        # more discrepant reads than reads
        for count, depth in re.findall(r"\((\d+) discrepant out of (\d+) ", description):
            if int(count) > int(depth):
                failures.append("more discrepant reads than reads: %r" % line)
    reference = read_reference(work)
    variants = 0
    with open(os.path.join(work, "variants.txt")) as f:
        for line in f:
            kind, pos, ref_allele, alt_allele = line.split()
            variants += 1
            low, high = counted_positions(reference, kind, int(pos), ref_allele, alt_allele)
            if not any(start <= high and low <= end for start, end in regions):
                failures.append("no region over the planted %s at %s (%d-%d)" % (kind, pos, low, high))
    print("%d planted variants, %d regions" % (variants, len(regions)))

    # A changed setting is listed in the header.
    with open(os.path.join(work, ".sorvelrc"), "w") as f:
        f.write("sorvel.BVFindProblemsPerCentInconsistentReadsAboveThisNumber: 25\n")
    r = run_sorvel(sorvel, work, "a.bam", "p25.txt")
    with open(os.path.join(work, "p25.txt")) as f:
        changed = f.read().split("\n")[2]
    if changed != "@CO\tsorvel.BVFindProblemsPerCentInconsistentReadsAboveThisNumber: 25.000":
        failures.append("changed setting line %r" % changed)
    os.remove(os.path.join(work, ".sorvelrc"))

    # Subregions scanned on several threads give the problems file of one
    # thread, byte for byte: many small subregions, regions that run across
    # them, every kind of problem.
    settings_table = [
        "sorvel.BVSubregionSizeForDiscrepancies: 700\n",
        "sorvel.BVSubregionSizeForDiscrepancies: 1000\n"
        "sorvel.BVFindProblemsTooLowDepthOfCoverage: true\n"
        "sorvel.BVFindProblemsDepthOfCoverageBelowThisNumber: 25\n"
        "sorvel.BVFindProblemsDepthOfCoverageAboveThisNumber: 40\n",
        "sorvel.BVSubregionSizeForDiscrepancies: 333\n"
        "sorvel.BVFindProblemsWindowSizeForDiscrepancies: 5\n"
        "sorvel.BVFindProblemsDiscrepancyRateIsAboveThisNumber: 8\n"
        "sorvel.BVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber: 2\n"
        "sorvel.BVFindProblemsNumberOfInconsistentReadsAboveThisNumber: 1\n"
        "sorvel.BVFindProblemsPerCentInconsistentReadsAboveThisNumber: 2\n",
    ]
    for settings in settings_table:
        with open(os.path.join(work, ".sorvelrc"), "w") as f:
            f.write(settings)
        texts = {}
        for threads in (1, 2, 5):
            nav = "p%d.txt" % threads
            r = run_sorvel(sorvel, work, "a.bam", nav, threads)
            with open(os.path.join(work, nav)) as f:
                texts[threads] = (r.returncode, f.read())
        data_lines = [line for line in texts[1][1].split("\n") if line and line[0] != "@"]
        if texts[1][0] != 0 or len(data_lines) < 20:
            failures.append("one thread with %r: status %d, %d regions" %
                            (settings, texts[1][0], len(data_lines)))
        for threads in (2, 5):
            if texts[threads] != texts[1]:
                failures.append("%d threads differ from one with %r" % (threads, settings))
    os.remove(os.path.join(work, ".sorvelrc"))

    # A truncated BAM file is an error, not the end of the reads, however
    # many threads scan it.
    shutil.copy(os.path.join(work, "a.bam"), os.path.join(work, "t.bam"))
    shutil.copy(os.path.join(work, "a.bam.bai"), os.path.join(work, "t.bam.bai"))
    os.truncate(os.path.join(work, "t.bam"), os.path.getsize(os.path.join(work, "a.bam")) * 6 // 10)
    for threads in (1, 4):
        r = run_sorvel(sorvel, work, "t.bam", "t.txt", threads)
        if r.returncode != 1 or "Fatal sorvel error: could not read bam file t.bam: it is damaged " \
                                "or truncated" not in r.stderr:
            failures.append("truncated BAM file, %d threads: status %d, %s" %
                            (threads, r.returncode, r.stderr[-400:]))
        if os.path.exists(os.path.join(work, "t.txt")):
            failures.append("a problems file was left behind for the truncated BAM file")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
