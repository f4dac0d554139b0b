#!/usr/bin/env python3
"""The -autoReport run on a generated comparative project, checked from
outside against the truth the generator wrote:

1. With the default settings the output file holds the run header (and the
   load's own lines) only; each section's setting adds exactly its block.
2. The discrepancy rates in flanked regions (variant 4): the compared
   columns and discrepancies of every species equal an independent count
   from the truth, and each species' rate equals its planted rate of
   differences from the human sequence within its binomial error.
3. Agreement between pairs of species: agreeing, disagreeing and CpG
   disagreeing columns of every pair equal an independent count from the
   truth.

usage: check_comparative_project.py SORVEL GENERATOR WORKDIR
"""

import glob
import math
import os
import re
import shutil
import subprocess
import sys

SORVEL, GENERATOR, WORK = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
SPECIES = ["PPan", "PTro", "GGor", "PPyg", "MMul"]
MASK = {"PPan": 1, "PTro": 2, "GGor": 4, "PPyg": 8, "MMul": 16}
N = 5
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def make_project(name, contigs, length, seed, extra=()):
    out = os.path.join(WORK, name)
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([sys.executable, GENERATOR, "--out", out, "--contigs", str(contigs), "--length", str(length),
                    "--seed", str(seed)] + list(extra), check=True)
    return os.path.join(out, "edit_dir")


def run_report(edit_dir, settings):
    for f in glob.glob(os.path.join(edit_dir, "*.out")) + glob.glob(os.path.join(edit_dir, "temp_no_columns.ace")):
        os.remove(f)
    with open(os.path.join(edit_dir, "sorvelrc"), "w") as f:
        f.write("sorvel.autoReportFilterSingleSignal: false\n")
        f.write("sorvel.autoReportGoodHitReads: goodHitReads.txt\n")
        for line in settings:
            f.write(line + "\n")
    env = dict(os.environ, HOME=edit_dir, SORVEL_HOME=edit_dir)
    env.pop("SORVEL_PARAMETERS", None)
    p = subprocess.run([SORVEL, "-autoReport", "-ace", "comparative.ace.1"], cwd=edit_dir, env=env,
                       capture_output=True, text=True)
    outs = glob.glob(os.path.join(edit_dir, "comparative.ace.1.*.out"))
    text = open(outs[0]).read() if len(outs) == 1 else ""
    return p.returncode, p.stderr, text, (os.path.basename(outs[0]) if outs else "")


def normalised(text):
    lines = text.split("\n")
    return [l for l in lines if not l.startswith(("size: ", "DATE OF PELORUN RUN: ", "sorvel.autoReport"))
            or l.startswith(("sorvel.autoReportFilterSingleSignal", "sorvel.autoReportGoodHitReads"))]


def read_truth(edit_dir):
    rows, errors = {}, {}
    for line in open(os.path.join(edit_dir, "truth.tsv")):
        w = line.split()
        if w[0] == "row":
            rows.setdefault(w[1], {})[w[2]] = w[3]
        elif w[0] == "err":
            species = w[2].split(".")[1]
            errors.setdefault(w[1], {}).setdefault(species, set()).add(int(w[3]))
    return rows, errors


def all_needed(m):
    return (m & 3) != 0 and (m & 4) != 0 and (m & 24) != 0


# ---- 1. the header alone, and each section's block ----

small = make_project("small", 3, 300, 11)
status, err, default_text, name = run_report(small, [])
check(status == 0, "default run status %d: %s" % (status, err[-500:]))
check(err.rstrip("\n").endswith("see " + name), "standard error does not end with 'see %s'" % name)
check("PARAMETERS_CHANGED_FROM_DEFAULTS {" in default_text, "no run header")
for word in ("CONTIG:", "{\n0 ", "Agreeing", "totals:", "__passed", "Strand"):
    check(word not in default_text, "the default run wrote %r" % word)
default_lines = normalised(default_text)

# each setting with the first line of its block and a line its block ends with
sections = [
    ("autoReportPrintSpeciesAlignment", "", "AutoReportPrintSpeciesAlignment {", "} AutoReportPrintSpeciesAlignment"),
    ("autoReportPrintDiscrepantRegions", "", "AutoReportPrintAmbiguouslyAlignedRegions {", "} POTENTIAL SITES"),
    ("autoReportPrintBasesInDiscrepantRegions", "", "AutoReportPrintDiscrepantRegionsAndBases {",
     "} AutoReportPrintDiscrepantRegionsAndBases"),
    ("autoReportPrintMinimumQualityHistogram", "", "MINIMUM_QUALITY_HISTOGRAM {", "} MINIMUM_QUALITY_HISTOGRAM"),
    ("autoReportPrintNumberOfIsolatedPads", "", None, "} ISOLATED_HUMAN_PADS"),
    ("autoReportPrintAgreeDisagreeBetweenPairsOfSpecies", "", None, "} Agreeing and Disagreeing Bases PPyg MMul"),
    ("autoReportPrintScaffolds", "", "printScaffolds {", "} printScaffolds"),
    ("autoReportCalculateErrorProbabilitiesByComparingPTroPPan", "", None, "bases: "),
    ("autoReportPrintIfReadsAreCorrectlyAligned", "", "Right strand: Contig1.GGor.f is on top strand",
     "Right strand: Contig3.PTro.r is on bottom strand"),
    ("autoReportPrintLengthsOfAlignedSegmentsOfReads", "", "AlignedSegmentsOfReads{", "}AlignedSegmentsOfReads"),
    ("autoReportCompareTopAndBottomStrands", "", None, "totals: quality threshold: 20"),
    ("autoReportCompareTopAndBottomStrands3", "", "FORWARD_REVERSE_ALIGNMENT PPan", "FORWARD_REVERSE_ALIGNMENT MMul"),
    ("autoReportCompareTopAndBottomStrands4", "sorvel.autoReportTopStrandPinnedPosition: 100",
     "compareTopAndBottomStrands4 {", "} compareTopAndBottomStrands4"),
    ("autoReportSingleSignalInfo2", "", "SingleSignalInfo2 {", "} SingleSignalInfo2"),
    ("autoReportDiscrepancyRateInFlankedRegions4", "", None, "total discrep: "),
    ("autoReportPrintHighQualityDiscrepancies", "", "highQualityDiscrepancies {", "} highQualityDiscrepancies"),
    ("autoReportPrintLowConsensusQualityRegions", "", "lowConsensusQualityRegions {", "} lowConsensusQualityRegions"),
    ("autoReportPrintHighlyDiscrepantRegions", "", "printHighlyDiscrepantRegions {",
     "} printHighlyDiscrepantRegions"),
]
for setting, extra, first, last in sections:
    settings = ["sorvel.%s: true" % setting] + ([extra, "sorvel.autoReportBottomStrandPinnedPosition: 90"] if extra else [])
    status, err, text, _ = run_report(small, settings)
    check(status == 0, "%s: status %d: %s" % (setting, status, err[-300:]))
    lines = normalised(text)
    check(lines[:len(default_lines) - 1] == default_lines[:-1], "%s: the run header and load differ" % setting)
    block = lines[len(default_lines) - 1:]
    block_text = "\n".join(block)
    if first is not None:
        check(first in block_text, "%s: block lacks %r" % (setting, first))
    check(last in block_text, "%s: block lacks %r" % (setting, last))
    for other_setting, _, other_first, _ in sections:
        if other_setting != setting and other_first and other_first not in (first or "") and \
                other_first in block_text and not (first or "").startswith(other_first):
            check(False, "%s: its block holds %r" % (setting, other_first))

# ---- 2 and 3: the generated truth against the report ----

# Sites change independently here (no CpG hot spots, no indels), so that a
# species' rate at the flanked columns is its planted rate; the CpG project
# below has both.
edit_dir = make_project("rates", 40, 2000, 5, ["--cpg-factor", "1", "--indel-rate", "0"])
status, err, text, _ = run_report(edit_dir, ["sorvel.autoReportDiscrepancyRateInFlankedRegions4: true"])
check(status == 0, "flanked regions run status %d: %s" % (status, err[-300:]))
rows, errors = read_truth(edit_dir)

discrep_lines = {}
for m in re.finditer(r"^__discrep (\d+) (\w+) (\S) (\S)$", text, re.M):
    discrep_lines[m.group(2)] = discrep_lines.get(m.group(2), 0) + 1
totals = [tuple(map(int, m.groups())) for m in re.finditer(r"^total discrep: (\d+) comparisons: (\d+)$", text, re.M)]
report_discrepancies = sum(t[0] for t in totals)
report_comparisons = sum(t[1] for t in totals)

comparisons = {s: 0 for s in SPECIES}
discrepancies = {s: 0 for s in SPECIES}
planted_differ = {s: 0 for s in SPECIES}
planted_both = {s: 0 for s in SPECIES}
for contig, r in rows.items():
    human = r["HSap"]
    L = len(human)
    agreeing = [0] * (L + 2)
    meeting = [0] * (L + 2)
    for s in SPECIES:
        row = r[s]
        for p in range(1, L + 1):
            b, h = row[p - 1], human[p - 1]
            # every column passes the strict tier of the combined base: the
            # qualities of agreeing forward and reverse bases (pads, which
            # take the mean quality of their neighbours, included) add up to
            # at least 40, and a sequencing error loses to the true base
            meeting[p] |= MASK[s]
            if b == h and h != "*":
                agreeing[p] |= MASK[s]
            planted_both[s] += 1
            if b != h:
                planted_differ[s] += 1
    for c in range(N + 1, L - N + 1):
        F = 31
        for x in list(range(c - N, c)) + list(range(c + 1, c + N + 1)):
            F &= agreeing[x]
        if not all_needed(F):
            continue
        m = F & meeting[c]
        if not all_needed(m):
            continue
        for s in SPECIES:
            if m & MASK[s]:
                comparisons[s] += 1
                if r[s][c - 1] != human[c - 1]:
                    discrepancies[s] += 1

check(report_comparisons == sum(comparisons.values()),
      "comparisons: report %d, truth %d" % (report_comparisons, sum(comparisons.values())))
check(report_discrepancies == sum(discrepancies.values()),
      "discrepancies: report %d, truth %d" % (report_discrepancies, sum(discrepancies.values())))
for s in SPECIES:
    check(discrep_lines.get(s, 0) == discrepancies[s],
          "%s discrepancies: report %d, truth %d" % (s, discrep_lines.get(s, 0), discrepancies[s]))
    rate = discrep_lines.get(s, 0) / comparisons[s]
    planted = planted_differ[s] / planted_both[s]
    sigma = math.sqrt(planted * (1 - planted) / comparisons[s])
    print("%s: rate %.5f over %d columns, planted %.5f, binomial error %.5f" % (s, rate, comparisons[s], planted,
                                                                           sigma))
    check(abs(rate - planted) <= 4 * sigma, "%s: rate %.5f is not the planted %.5f" % (s, rate, planted))

# agreement between pairs of species, version 1, with CpG hot spots and indels
edit_dir = make_project("cpg", 40, 2000, 6)
rows, errors = read_truth(edit_dir)
status, err, text, _ = run_report(edit_dir, ["sorvel.autoReportPrintAgreeDisagreeBetweenPairsOfSpecies: true"])
check(status == 0, "agreement run status %d: %s" % (status, err[-300:]))
report_pairs = {}
for m in re.finditer(r"^Agreeing and Disagreeing Bases (\w+) (\w+) \{\n(.*?)^\} Agreeing", text, re.M | re.S):
    key = (m.group(1), m.group(2))
    sums = report_pairs.setdefault(key, [0, 0, 0])
    for line in m.group(3).splitlines():
        w = list(map(int, line.split()))
        sums[0] += w[2]
        sums[1] += w[3]
        sums[2] += w[4]

CPG = {("c", "g"): 1, ("t", "g"): 2, ("c", "a"): 4}


def is_cpg(a, b):
    for i in (0, 1):
        x, y = CPG.get((a[i], a[i + 1]), 0), CPG.get((b[i], b[i + 1]), 0)
        if x and y and x != y:
            return True
    return False


truth_pairs = {}
deaminations_counted = 0
for contig, r in rows.items():
    L = len(r["HSap"])
    stored = {}
    for s in SPECIES:
        errs = errors.get(contig, {}).get(s, set())
        stored[s] = ["?"] + [("?" if p in errs else r[s][p - 1]) for p in range(1, L + 1)] + ["?"]
    for i in range(5):
        for j in range(i + 1, 5):
            A, B = stored[SPECIES[i]], stored[SPECIES[j]]
            sums = truth_pairs.setdefault((SPECIES[i], SPECIES[j]), [0, 0, 0])
            for k in range(N, L - N + 2):
                if A[k] in "?*" or B[k] in "?*":
                    continue
                ok = True
                for step in (-1, 1):
                    counted, m = 0, k
                    while counted < N:
                        m += step
                        if m < 1 or m > L or A[m] == "?" or B[m] == "?" or A[m] != B[m]:
                            ok = False
                            break
                        if A[m] != "*":
                            counted += 1
                    if not ok:
                        break
                if not ok:
                    continue
                if A[k] == B[k]:
                    sums[0] += 1
                else:
                    sums[1] += 1
                    if is_cpg(A[k - 1:k + 2], B[k - 1:k + 2]):
                        sums[2] += 1
for key, sums in truth_pairs.items():
    got = report_pairs.get(key, [0, 0, 0])
    check(got == sums, "%s %s: report agree/disagree/CpG %s, truth %s" % (key[0], key[1], got, sums))
    print("%s %s: agree %d disagree %d CpG %d" % (key[0], key[1], sums[0], sums[1], sums[2]))
check(sum(s[2] for s in truth_pairs.values()) > 0, "no CpG disagreement was counted at all")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
