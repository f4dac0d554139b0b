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
4. The sections that change contigs leave every file of the project
   byte-identical (checksums before and after), and the singlets the report
   lists are exactly the phd files of reads in no contig (comm over the
   names).
5. Mutation counting: at every counted column whose column string has all
   five species and a single most parsimonious tree (found here by trying
   every assignment), the tree the report used carries exactly the planted
   changes, with the planted CpG deaminations marked as such; over the other
   counted columns the branches that differ from the truth stay within the
   number of changes those columns hold.
6. Maximum-likelihood counting: every contig's per-branch block, tree-count
   line and the run's estimate equal an independent count from the truth
   (every most parsimonious tree by trying every assignment, equal weights,
   CpG losses shared by the neighbouring column's trees); at the columns with
   all five species where the column and its counted neighbours have one
   tree, that tree carries exactly the planted changes and CpG losses; over
   the other columns the weighted number of branches that differ from the
   truth stays within twice their planted changes.

7. The good-hit read statistics and the forward and reverse comparisons, on
   projects whose reads have chromatograms with second peaks planted under
   known bases (the base caller's stand-in finds them): every table, listed
   base and count equals an independent count from the truth, the phd files
   and the chromatograms; the runs leave the projects' files byte-identical.

usage: check_comparative_project.py SORVEL GENERATOR WORKDIR OMBRY
"""

import glob
import hashlib
import math
import os
import re
import shutil
import subprocess
import sys

SORVEL, GENERATOR, WORK, OMBRY = sys.argv[1:5]
os.makedirs(WORK, exist_ok=True)
# (the reports' scratch directories of an earlier run)
shutil.rmtree(os.path.join(WORK, "tmp"), ignore_errors=True)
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
        f.write("sorvel.fullPathnameOfOmbry: %s\n" % OMBRY)
        for line in settings:
            f.write(line + "\n")
    env = dict(os.environ, HOME=edit_dir, SORVEL_HOME=edit_dir)
    env.pop("SORVEL_PARAMETERS", None)
    # the scratch directory of a run whose sections write a work file stays
    # inside the work directory of the test, not in /tmp
    if "TMPDIR" not in env:
        env["TMPDIR"] = os.path.join(WORK, "tmp")
        os.makedirs(env["TMPDIR"], exist_ok=True)
    p = subprocess.run([SORVEL, "-autoReport", "-ace", "comparative.ace.1"], cwd=edit_dir, env=env,
                       capture_output=True, text=True)
    outs = glob.glob(os.path.join(edit_dir, "comparative.ace.1.*.out"))
    text = open(outs[0]).read() if len(outs) == 1 else ""
    return p.returncode, p.stderr, text, (os.path.basename(outs[0]) if outs else "")


def normalised(text):
    lines = text.split("\n")
    return [l for l in lines if not l.startswith(("size: ", "DATE OF PELORUN RUN: ", "sorvel.autoReport",
                                                  "sorvel.fullPathnameOfOmbry"))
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

# ---- 4. the project stays as it was; the singlets ----

edit_dir = make_project("untouched", 4, 600, 12, ["--singlets", "3"])
os.makedirs(os.path.join(edit_dir, "lib"), exist_ok=True)
shutil.copy(os.path.join(edit_dir, "goodHitReads.txt"), os.path.join(edit_dir, "lib", "goodReads.txt"))


def checksums(project):
    sums = {}
    for d, _, files in os.walk(project):
        for name in files:
            path = os.path.join(d, name)
            rel = os.path.relpath(path, project)
            if rel.startswith("edit_dir/") and (name.endswith(".out") or name in ("auto.fof", "sorvelrc")):
                continue
            sums[rel] = hashlib.sha256(open(path, "rb").read()).hexdigest()
    return sums


project = os.path.dirname(edit_dir)
before = checksums(project)
scratch = os.path.join(WORK, "scratch")
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
os.environ["TMPDIR"] = scratch
status, err, text, _ = run_report(edit_dir, ["sorvel.autoReport%s: true" % s for s in (
    "CountColumnsForGroupsOfSpecies", "DiscrepancyRateInFlankedRegions", "DiscrepancyRateInFlankedRegions2",
    "CompareTopAndBottomStrands", "DiscrepancyRateInFlankedRegions4", "DiscrepancyRateInFlankedRegions5",
    "CountAllMutations", "PrintToCompareToTovik", "PrintCrudeChimpHumanMutations",
    "PrintLengthsOfAlignedSegmentsOfReads")])
del os.environ["TMPDIR"]
check(status == 0, "changing sections: status %d: %s" % (status, err[-300:]))
check(checksums(project) == before, "the report changed files of the project: %s" %
      sorted(k for k in set(before) | set(checksums(project)) if before.get(k) != checksums(project).get(k)))
# the work file was written into the run's scratch directory, which went
# with the run
check(re.search(r"^wrote " + re.escape(scratch) + r"/sorvelAutoReport\.[^/]+/temp_no_columns\.ace$", text, re.M),
      "the report names no work file in the scratch directory")
check(os.listdir(scratch) == [], "the run left in its scratch directory: %s" % os.listdir(scratch))
# the singlet lines of the aligned segments: "name 0" before each contig's reads
block = text[text.find("AlignedSegmentsOfReads{"):text.find("}AlignedSegmentsOfReads")]
listed = sorted({l.split()[0] for l in block.splitlines()[1:] if l.endswith(" 0")})
phd_reads = sorted({re.sub(r"\.phd\.[0-9]+$", "", n) for n in os.listdir(os.path.join(project, "phd_dir"))})
ace_reads = sorted({l.split()[1] for l in open(os.path.join(edit_dir, "comparative.ace.1")) if l.startswith("RD ")})
with open(os.path.join(WORK, "phdReads.txt"), "w") as f:
    f.write("\n".join(phd_reads) + "\n")
with open(os.path.join(WORK, "aceReads.txt"), "w") as f:
    f.write("\n".join(ace_reads) + "\n")
comm = subprocess.run(["comm", "-23", os.path.join(WORK, "phdReads.txt"), os.path.join(WORK, "aceReads.txt")],
                      capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout.split()
check(listed == sorted(comm) and len(comm) == 3, "singlets listed %s, comm gives %s" % (listed, comm))

# ---- 5. mutation counting against the planted changes ----

edit_dir = make_project("mutations", 30, 2000, 9, ["--single-change"])
rows, errors = read_truth(edit_dir)
planted = {}
for line in open(os.path.join(edit_dir, "truth.tsv")):
    w = line.split()
    if w[0] == "mut" and int(w[4]) > 0:
        planted.setdefault((w[1], int(w[4])), []).append((w[2], w[3]))
status, err, text, _ = run_report(edit_dir, ["sorvel.autoReportCountAllMutations: true"])
check(status == 0, "mutation run status %d: %s" % (status, err[-300:]))

BRANCHES = [("PPyg_in", 0, 1), ("PPyg_ex", 0, 8), ("GGor_in", 1, 2), ("GGor_ex", 1, 7), ("HSap_in", 2, 3),
            ("HSap_ex", 2, 6), ("PPan_ex", 3, 4), ("PTro_ex", 3, 5), ("MMul_ex", 0, 9)]


def parsimony_trees(column):
    """Every least-cost assignment of the four internal nodes (stripped form)."""
    leaf = [column[1], column[2], column[0], column[3], column[4], column[5]]
    best, trees = None, []
    for n0 in "acgt*":
        for n1 in "acgt*":
            for n2 in "acgt*":
                for n3 in "acgt*":
                    nodes = [n0, n1, n2, n3]
                    parents = [3, 3, 2, 1, 0, 0]
                    leaves = [nodes[parents[i]] if leaf[i] == "n" else leaf[i] for i in range(6)]
                    s = "".join(nodes + leaves)
                    cost = sum(s[a] != s[b] for _, a, b in BRANCHES)
                    if best is None or cost < best:
                        best, trees = cost, []
                    if cost == best:
                        trees.append(s)
    return trees


NODE_BRANCHES = [("PPyg_ex", "PPyg_in"), ("GGor_ex", "GGor_in"), ("HSap_ex", "HSap_in"), ("PTro_ex", "PPan_ex")]


def deamination_events(left, right):
    """The report's rule for a pair of adjacent stripped trees: ("tg" branches,
    "ca" branches); a CpG at a node (or at MMul) followed by TpG or CpA below."""
    tg, ca = [], []

    def di(pos):
        return left[pos] + right[pos]

    def event(d, name):
        if d == "tg":
            tg.append(name)
        if d == "ca":
            ca.append(name)
    for k in range(4):
        if k == 0 and di(9) == "cg":
            event(di(0), "MMul_ex")
        if di(k) == "cg":
            event(di(8 - k), NODE_BRANCHES[k][0])
            if k == 0:
                event(di(9), "MMul_ex")
            event(di(k + 1), NODE_BRANCHES[k][1])
    return tg, ca


def true_tree_at(r, p):
    return "".join(r[s][p - 1] for s in ["n0", "n1", "n2", "n3", "PPan", "PTro", "HSap", "GGor", "PPyg", "MMul"])


def changes(stripped):
    return {name: (stripped[a], stripped[b]) for name, a, b in BRANCHES if stripped[a] != stripped[b]}


exact_columns = ambiguous_columns = ambiguous_changes = ambiguous_differences = 0
deaminations_marked = deaminations_planted = deaminations_hidden = 0
contig_blocks = re.split(r"^estimate: .*$", text, flags=re.M)
contigs = sorted(rows, key=lambda n: int(n[6:]))
for contig, block in zip(contigs, contig_blocks):
    r = rows[contig]
    human = r["HSap"]
    unpadded, u = [], 0
    for ch in human:
        if ch != "*":
            u += 1
        unpadded.append(u)
    lines = block.splitlines()
    last = 0
    i = 0
    while i < len(lines):
        m = re.match(r"^using site (\d+) (\S+)$", lines[i])
        if not m:
            i += 1
            continue
        U, column = int(m.group(1)), m.group(2)
        i += 1
        p = last + 1
        while p <= len(human) and unpadded[p - 1] != U:
            p += 1
        last = p
        branch_lines, deam = [], set()
        while i < len(lines) and not lines[i].startswith("using site"):
            w = lines[i].split()
            if w[0] == "branch:":
                branch_lines.append(w)
            elif w[0] == "mutation" and w[6 if w[1] != "MMul_ex" else 6] == "yes_deam":
                deam.add(w[1])
            i += 1
        nodes = [b[3] for b in branch_lines]
        leaves = [column[1] if column[1] != "n" else nodes[3], branch_lines[3][4], branch_lines[2][4],
                  branch_lines[1][4], branch_lines[0][4], column[5] if column[5] != "n" else nodes[0]]
        reported = "".join(nodes + leaves)
        true_tree = true_tree_at(r, p)
        planted_here = planted.get((contig, p), [])
        planted_cpg = {b for b, kind in planted_here if kind == "cpg"}
        # the marks the report's rule gives the true trees (a planted
        # deamination among them, and the rule's MMul case of a CpG made
        # from TpG or CpA)
        expected_deam = set()
        if p < len(human):
            expected_deam |= set(deamination_events(true_tree, true_tree_at(r, p + 1))[0])
        if p > 1:
            expected_deam |= set(deamination_events(true_tree_at(r, p - 1), true_tree)[1])
        expected_deam &= set(changes(true_tree))
        if "n" not in column and len(parsimony_trees(column)) == 1:
            exact_columns += 1
            check(changes(reported) == changes(true_tree),
                  "%s column %d (%s): report %s, planted %s" % (contig, p, column, reported, true_tree))
            # a deamination whose CpG a later change or insertion broke up
            # is no event between adjacent columns any more
            visible = planted_cpg & expected_deam
            deaminations_hidden += len(planted_cpg - visible)
            deaminations_planted += len(visible)
            deaminations_marked += len(visible & deam)
            check(deam <= expected_deam, "%s column %d: deaminations %s, expected %s" % (contig, p, deam, expected_deam))
        else:
            ambiguous_columns += 1
            ambiguous_changes += max(len(changes(reported)), len(changes(true_tree)))
            ambiguous_differences += len(set(changes(reported).items()) ^ set(changes(true_tree).items()))
print("mutations: %d columns with all species and one tree match the truth; %d other columns, %d of their branches"
      " differ from the truth (bound %d)" % (exact_columns, ambiguous_columns, ambiguous_differences,
                                             2 * ambiguous_changes))
print("CpG deaminations: %d planted at those columns, %d marked (%d more planted but broken up later)" %
      (deaminations_planted, deaminations_marked, deaminations_hidden))
check(exact_columns > 1000, "only %d columns could be checked exactly" % exact_columns)
check(ambiguous_differences <= 2 * ambiguous_changes, "the other columns differ beyond their changes")
check(deaminations_planted > 0 and deaminations_marked >= 0.9 * deaminations_planted,
      "only %d of %d planted deaminations were marked" % (deaminations_marked, deaminations_planted))

# ---- 6. maximum-likelihood counting against an independent count ----

BRANCH_NAMES = [b[0] for b in BRANCHES]
BRANCH_INDEX = {name: i for i, name in enumerate(BRANCH_NAMES)}
# (branch index, upper node position, lower position) in the stripped tree
STRIPPED_BRANCHES = [(0, 0, 1), (1, 0, 8), (2, 1, 2), (3, 1, 7), (4, 2, 3), (5, 2, 6), (6, 3, 4), (7, 3, 5),
                     (8, 0, 9)]
# the branch below a node's child position, as the deamination rule names it
CHILD_BRANCH = {(0, 8): "PPyg_ex", (0, 9): "MMul_ex", (0, 1): "PPyg_in", (1, 7): "GGor_ex", (1, 2): "GGor_in",
                (2, 6): "HSap_ex", (2, 3): "HSap_in", (3, 5): "PTro_ex", (3, 4): "PPan_ex"}
tree_cache = {}


def trees_of(column):
    if column not in tree_cache:
        tree_cache[column] = parsimony_trees(column)
    return tree_cache[column]


def kind(parent, child):
    if parent == child:
        return "same"
    if child == "*":
        return "del"
    if parent == "*":
        return "ins"
    return "subst"


def records(left_trees, right_trees):
    """The deamination shares of two neighbouring columns: (branch, tree) ->
    the summed weight of the other column's trees that show the CpG loss."""
    left, right = {}, {}
    for i, a in enumerate(left_trees):
        for k, b in enumerate(right_trees):
            for j in range(4):
                if a[j] + b[j] != "cg":
                    continue
                for pos in ([8, 9, 1] if j == 0 else [8 - j, j + 1]):
                    d = a[pos] + b[pos]
                    if d == "ca":
                        right[(CHILD_BRANCH[(j, pos)], k)] = right.get((CHILD_BRANCH[(j, pos)], k), 0) + \
                            1.0 / len(left_trees)
                    elif d == "tg":
                        left[(CHILD_BRANCH[(j, pos)], i)] = left.get((CHILD_BRANCH[(j, pos)], i), 0) + \
                            1.0 / len(right_trees)
    return left, right


def ml_contig(r):
    """The maximum-likelihood count of one contig from the truth: the columns
    it selects, and for each its trees, per-branch fractional counts and the
    counts the planted changes give."""
    human = r["HSap"]
    L = len(human)
    agreeing = [0] * (L + 2)
    for s in SPECIES:
        for p in range(1, L + 1):
            if r[s][p - 1] == human[p - 1] and human[p - 1] != "*":
                agreeing[p] |= MASK[s]
    # every species' combined base passes at every column (see above)
    acceptable = [0] * (L + 2)
    for lft in range(1, L + 1):
        if not all_needed(agreeing[lft]):
            continue
        for rgt in range(lft + 2, min(lft + 4, L) + 1):
            m = agreeing[lft] & agreeing[rgt]
            if not all_needed(m):
                continue
            for c in range(lft + 1, rgt):
                if acceptable[c] == 0 or (acceptable[c] & m) == acceptable[c]:
                    acceptable[c] = m
    columns = {}
    for c in range(1, L + 1):
        if acceptable[c]:
            columns[c] = human[c - 1] + "".join(r[s][c - 1] if acceptable[c] & MASK[s] else "n" for s in SPECIES)
    trees = {c: trees_of(col) for c, col in columns.items()}
    recs = {c: {} for c in columns}
    for c in columns:
        if c - 1 in columns:
            left, right = records(trees[c - 1], trees[c])
            for key, v in left.items():
                recs[c - 1][key] = recs[c - 1].get(key, 0) + v
            for key, v in right.items():
                recs[c][key] = recs[c].get(key, 0) + v
    return columns, trees, recs


def count_tree(counts, tree, weight, rec, tree_index):
    for b, up, low in STRIPPED_BRANCHES:
        if tree[up] == "*" and tree[low] == "*":
            continue
        d = rec.get((BRANCH_NAMES[b], tree_index), 0.0)
        counts[b][kind(tree[up], tree[low])] += (1 - d) * weight
        counts[b]["deam"] += d * weight


def new_counts():
    return [{"same": 0.0, "subst": 0.0, "deam": 0.0, "ins": 0.0, "del": 0.0} for _ in range(9)]


def check_ml(edit_dir, rows, name, against_truth):
    """The maximum-likelihood run on a project against the independent
    count; returns (columns checked against the truth exactly, other
    columns, their weighted branch differences, their planted changes)."""
    status, err, text, _ = run_report(edit_dir, ["sorvel.autoReportCountAllMutationsML: true"])
    check(status == 0, "%s: maximum-likelihood run status %d: %s" % (name, status, err[-300:]))
    contigs = sorted(rows, key=lambda n: int(n[6:]))
    report_blocks = re.findall(r"^allMutations \{\n(.*?)^\} allMutations$", text, re.M | re.S)
    report_estimates = re.findall(r"^estimate: (\d+) mutations out of (\d+) positions$", text, re.M)
    report_frequencies = re.findall(r"^tree frequencies:(.*)$", text, re.M)
    check(len(report_blocks) == len(contigs), "%d blocks for %d contigs" % (len(report_blocks), len(contigs)))
    total_mutations = total_positions = 0
    exact_columns = ambiguous_columns = 0
    ambiguous_planted = 0
    ambiguous_distance = 0.0
    worst = 0.0
    for contig, block in zip(contigs, report_blocks):
        r = rows[contig]
        columns, trees, recs = ml_contig(r)
        script, truth_part = new_counts(), new_counts()
        histogram = {}
        for c, col in columns.items():
            ts = trees[c]
            distinct = len(set(col) - {"n"})
            total_mutations += distinct - 1
            total_positions += 1
            if distinct > 1:
                histogram[min(len(ts), 50)] = histogram.get(min(len(ts), 50), 0) + 1
            for i, t in enumerate(ts):
                count_tree(script, t, 1.0 / len(ts), recs[c], i)
            # the planted changes of the column; a CpG loss is a deamination
            # when the true trees of the column and its selected neighbour show it
            true = true_tree_at(r, c)
            true_rec = {}
            for nb, side in ((c - 1, "right"), (c + 1, "left")):
                if nb in columns:
                    a, b = (true_tree_at(r, nb), true) if side == "right" else (true, true_tree_at(r, nb))
                    left, right = records([a], [b])
                    for key, v in (right if side == "right" else left).items():
                        true_rec[key] = true_rec.get(key, 0) + v
            count_tree(truth_part, true, 1.0, true_rec, 0)
            single = "n" not in col and len(ts) == 1
            neighbours_single = all(len(trees[nb]) == 1 and "n" not in columns[nb] for nb in (c - 1, c + 1)
                                    if nb in columns)
            if not against_truth:
                continue
            if single and neighbours_single:
                exact_columns += 1
                check(changes(ts[0]) == changes(true),
                      "%s column %d (%s): the one tree %s, planted %s" % (contig, c, col, ts[0], true))
            else:
                ambiguous_columns += 1
                ambiguous_planted += len(changes(true))
                for i, t in enumerate(ts):
                    ambiguous_distance += sum(1 for _, up, low in STRIPPED_BRANCHES
                                              if (t[up], t[low]) != (true[up], true[low])) / len(ts)
        # the report's block equals the independent count to its printed precision
        for line in block.splitlines():
            m = re.match(r"^(\w+): same: (\S+) subst: (\S+) deam: (\S+) ins: (\S+) del: (\S+) ", line)
            if not m:
                continue
            b = BRANCH_INDEX[m.group(1)]
            for n, key in enumerate(["same", "subst", "deam", "ins", "del"]):
                diff = abs(float(m.group(n + 2)) - script[b][key])
                worst = max(worst, diff)
                check(diff < 0.011, "%s %s %s: report %s, independent count %.4f" % (contig, m.group(1), key,
                                                                                     m.group(n + 2), script[b][key]))
        freq = report_frequencies[contigs.index(contig)].split()
        got = {int(freq[i]): int(freq[i + 2]) for i in range(0, len(freq), 3)}
        check(got == histogram, "%s tree frequencies: report %s, independent %s" % (contig, got, histogram))
    check(report_estimates[-1] == (str(total_mutations), str(total_positions)),
          "estimate: report %s, independent %d %d" % (report_estimates[-1], total_mutations, total_positions))
    print("%s: maximum-likelihood blocks equal the independent count (largest difference %.4f)" % (name, worst))
    if not against_truth:
        return
    print("maximum likelihood: blocks equal the independent count (largest difference %.4f); %d columns with one tree"
          " (and neighbours with one) carry exactly the planted changes; %d other columns: their trees differ from the"
          " truth on %.1f branches on average-weighted sum, bound %d (twice their planted changes)" %
          (worst, exact_columns, ambiguous_columns, ambiguous_distance, 2 * ambiguous_planted))
    check(exact_columns > 1000, "only %d columns could be checked exactly" % exact_columns)
    check(ambiguous_distance <= 2 * ambiguous_planted, "the ambiguous columns differ beyond their planted changes")


check_ml(edit_dir, rows, "mutations", True)
# parallel changes and CpG hot spots make many columns of several trees
check_ml(os.path.join(WORK, "cpg", "edit_dir"), read_truth(os.path.join(WORK, "cpg", "edit_dir"))[0], "cpg", False)


# ---- 7. good-hit read statistics and forward and reverse comparisons ----


def read_phd(path):
    """The called bases and qualities of a phd file, in its own order."""
    bases, quals, inside = [], [], False
    for line in open(path):
        if line.startswith("BEGIN_DNA"):
            inside = True
        elif line.startswith("END_DNA"):
            inside = False
        elif inside and line.strip():
            w = line.split()
            bases.append(w[0])
            quals.append(int(w[1]))
    return bases, quals


def reads_of_project(edit_dir):
    """Per contig, its reads in name order: (name, bases by column, qualities
    by column, single-signal by column, first and last high-quality column),
    from the ace file's read list, the phd files, the planted second peaks
    and the high-quality segments the generator wrote."""
    project = os.path.dirname(edit_dir)
    sig, hqs = {}, {}
    for line in open(os.path.join(edit_dir, "truth.tsv")):
        w = line.split()
        if w[0] == "sig":
            sig.setdefault(w[2], set()).add(int(w[3]))
        elif w[0] == "hqs":
            hqs[w[2]] = (int(w[3]), int(w[4]))
    contigs, current = {}, None
    for line in open(os.path.join(edit_dir, "comparative.ace.1")):
        w = line.split()
        if not w:
            continue
        if w[0] == "CO":
            current = w[1]
            contigs[current] = {"length": int(w[2]), "reads": []}
        elif w[0] == "AF":
            contigs[current]["reads"].append((w[1], w[2] == "C"))
    out = {}
    for contig, c in contigs.items():
        L = c["length"]
        reads = []
        for name, complemented in sorted(c["reads"]):
            bases, quals = read_phd(os.path.join(project, "phd_dir", name + ".phd.1"))
            check(len(bases) == L, "%s: pads in a read of the statistics project" % name)
            own = [i + 1 for i in range(L)]  # the read's own base number at each column
            if complemented:
                own = [L - i for i in range(L)]
                bases = [COMPLEMENT[b] for b in bases]
            column_bases = [bases[k - 1] for k in own]
            column_quals = [quals[k - 1] for k in own]
            single = [k not in sig.get(name, set()) for k in own]
            reads.append((name, column_bases, column_quals, single, hqs.get(name, (1, L))))
        out[contig] = reads
    return out


COMPLEMENT = {"a": "t", "c": "g", "g": "c", "t": "a"}


def search(names, name):
    """The good-hit list's match-or-predecessor binary search."""
    if not names or name < names[0]:
        return -1
    if names[-1] <= name:
        return len(names) - 1
    low, high = 0, len(names) - 1
    while high - low > 1:
        mid = (low + high) // 2
        if name < names[mid]:
            high = mid
        else:
            low = mid
    return low


def statistics_check(edit_dir, two_read):
    settings = ["sorvel.autoReportCompareHQSWithLQS: true", "sorvel.autoReportLowQualityBasesInHQS: true",
                "sorvel.autoReportHighQualitySegmentData: true", "sorvel.autoReportGoodReadsBug: true",
                "sorvel.autoReportSingleSignalOrQuality: true",
                "sorvel.autoReportCompareTopAndBottomStrandsNoHuman: true"]
    settings.append("sorvel.autoReportFilterSingleSignal: true")
    if not two_read:
        settings.append("sorvel.autoReportCountColumnsForGroupsOfSpecies: true")
    os.makedirs(os.path.join(edit_dir, "lib"), exist_ok=True)
    shutil.copy(os.path.join(edit_dir, "goodHitReads.txt"), os.path.join(edit_dir, "lib", "goodReads.txt"))
    project = os.path.dirname(edit_dir)
    before = checksums(project)
    status, err, text, _ = run_report(edit_dir, settings)
    check(status == 0, "statistics run status %d: %s" % (status, err[-300:]))
    check(checksums(project) == before, "the statistics run changed files of the project")
    good = [l.rstrip() for l in open(os.path.join(edit_dir, "goodHitReads.txt"))]
    consensus = {}
    name = None
    for line in open(os.path.join(edit_dir, "comparative.ace.1")):
        if line.startswith("CO "):
            name = line.split()[1]
            consensus[name] = ""
        elif line.startswith(("BQ", "AF ", "RD ")):
            name = None
        elif name and line.strip():
            consensus[name] += line.strip()
    projects = reads_of_project(edit_dir)
    expected = []
    for contig in sorted(projects, key=lambda n: int(n[6:])):
        reads = projects[contig]
        cons = consensus[contig]
        L = len(cons)
        by_name = {r[0]: r for r in reads}
        if not two_read:
            # the combined base of each species: its usable reads (good-hit,
            # in the high-quality segment, single-signal), two agreeing ones
            # summed up to 90, the higher of two disagreeing ones (none on a
            # tie), accepted from quality 40
            masks = [0] * (L + 1)
            for k, S in enumerate(SPECIES):
                pair = [by_name.get("%s.%s.%s" % (contig, S, e)) for e in ("f", "r")]
                pair = [r for r in pair if r and r[0] in good]
                for c in range(1, L + 1):
                    usable = [(r[1][c - 1], r[2][c - 1]) for r in pair
                              if r[4][0] <= c <= r[4][1] and r[3][c - 1]]
                    if len(usable) == 2 and usable[0][0] == usable[1][0]:
                        q = min(90, usable[0][1] + usable[1][1])
                    elif len(usable) == 2:
                        q = -1 if usable[0][1] == usable[1][1] else max(usable[0][1], usable[1][1])
                    else:
                        q = usable[0][1] if usable else -1
                    if q >= 40:
                        masks[c] |= 1 << k
            lines = []
            for g in range(1, 32):
                label = " ".join(SPECIES[k] for k in range(5) if g & (1 << k))
                lines.append("%s %d\n" % (label, sum(1 for c in range(1, L + 1) if masks[c] & g == g)))
            expected.append("columnOfSpecies {\n" + "".join(lines) + "} columnOfSpecies\n")
        table = [[0, 0, 0, 0] for _ in range(100)]
        low_lines = []
        aligned = aligned_hqs = 0
        for rname, bases, quals, single, (qs, qe) in reads:
            if "HSap" in rname or rname not in good:
                continue
            for c in range(1, L + 1):
                inside = qs <= c <= qe
                if single[c - 1]:
                    table[quals[c - 1]][2 * inside + (bases[c - 1] == cons[c - 1])] += 1
                    if inside and quals[c - 1] <= 6 and bases[c - 1] != cons[c - 1]:
                        low_lines.append("HQS low quality ss discrepant: %s %s %d %d" % (contig, rname, c,
                                                                                      quals[c - 1]))
                aligned += 1
                aligned_hqs += inside
        expected.append("quality low quality    high quality\n        dis  agree     dis  agree\n"
                        "compareHQSAndLQS {\n" + "".join("%d %d %d %d %d\n" % tuple([q] + table[q])
                                                         for q in range(100)) + "} compareHQSAndLQS\n")
        expected += [l + "\n" for l in low_lines]
        expected.append("aligned bases: %d aligned hqs bases: %d\n" % (aligned, aligned_hqs))
        names = [r[0] for r in reads if "HSap" not in r[0] and "b." not in r[0]]
        first = sum(1 for n in names if (lambda i: i >= 0 and good[i] == n)(search(good, n)))
        ordered = sorted(good)
        second = sum(1 for n in names if (lambda i: i >= 0 and ordered[i] == n)(search(ordered, n)))
        expected.append("good reads with bug: %d without bug: %d\n" % (first, second))
        for S in ([] if two_read else SPECIES):
            f, r = by_name.get("%s.%s.f" % (contig, S)), by_name.get("%s.%s.r" % (contig, S))
            if not f or not r:
                continue
            for c in range(max(f[4][0], r[4][0]), min(f[4][1], r[4][1]) + 1):
                bf, br, qf, qr = f[1][c - 1], r[1][c - 1], f[2][c - 1], r[2][c - 1]
                if bf == br or qf < 40 or qr < 40:
                    continue
                agrees = "f" if bf == cons[c - 1] else ("r" if br == cons[c - 1] else "")
                sf, sr = f[3][c - 1], r[3][c - 1]
                if qf > qr and not sf and sr:
                    diff, high, low = qf - qr, "f", "r"
                elif qr > qf and not sr and sf:
                    diff, high, low = qr - qf, "r", "f"
                else:
                    continue
                expected.append("ss/quality diff: %d high agrees: %s low agrees: %s unpadded: %d %s %s\n" % (
                    diff, "true" if agrees == high else "false", "true" if agrees == low else "false", c, S,
                    contig))
        if len(reads) != 2:
            expected.append("something wrong:  not 2 reads in contig\n")
        else:
            f, r = (reads[0], reads[1]) if reads[0][0].endswith(".f") else (reads[1], reads[0])
            lines = ["%s %d %d %d %s\n" % ("agree" if f[1][c - 1] == r[1][c - 1] else "disagree", f[2][c - 1],
                                           r[2][c - 1], c, contig)
                     for c in range(max(f[4][0], r[4][0]), min(f[4][1], r[4][1]) + 1) if f[3][c - 1] and r[3][c - 1]]
            expected.append("compareTopAndBottomStrandsNoHuman {\n" + "".join(lines) +
                            "} compareTopAndBottomStrandsNoHuman\n")
    # the report's sections run one after another over all contigs: compare
    # each section's lines in order
    got = text
    for prefix in ("columnOfSpecies {", "quality low quality", "HQS low quality ss discrepant", "aligned bases:", "good reads with bug",
                   "ss/quality diff", "something wrong", "compareTopAndBottomStrandsNoHuman {"):
        want = [e for e in expected if e.startswith(prefix)]
        if prefix == "columnOfSpecies {":
            have = re.findall(r"^columnOfSpecies \{\n.*?^\} columnOfSpecies\n", got, re.M | re.S)
        elif prefix == "quality low quality":
            have = re.findall(r"^quality low quality.*?^\} compareHQSAndLQS\n", got, re.M | re.S)
        elif prefix == "compareTopAndBottomStrandsNoHuman {":
            have = re.findall(r"^compareTopAndBottomStrandsNoHuman \{\n.*?^\} compareTopAndBottomStrandsNoHuman\n",
                              got, re.M | re.S)
        else:
            have = [l + "\n" for l in got.split("\n") if l.startswith(prefix)]
        check(have == want, "%s: %d report lines differ from the %d of the independent count%s" % (
            prefix, len(have), len(want), "" if have == want else ": first difference %s" % next(
                ((a, b) for a, b in zip(have + [""] * len(want), want + [""] * len(have)) if a != b), None)))
        print("%s: %d lines or blocks equal the independent count" % (prefix, len(want)))
    return expected


stats = make_project("statistics", 6, 600, 21, ["--chromatograms", "--indel-rate", "0"])
expected = statistics_check(stats, False)
check(any(e.startswith("ss/quality diff") for e in expected), "no forward and reverse disagreement to compare")
check(any(e.startswith("HQS low quality") for e in expected), "no low-quality single-signal base")
pairs = make_project("strandPairs", 4, 600, 22, ["--chromatograms", "--indel-rate", "0", "--two-read-contigs"])
statistics_check(pairs, True)

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
