#!/usr/bin/env python3
"""-pelorun on the MIRA project of tests/data/mira_arab, against its truth
table (each read's template, library, strand and true span on the BAC):

1. as MIRA wrote it: the templates found, with their reads, are the truth's
   templates of the reads in the ace file; the files name no library, so
   every template is in the library "default";
2. with each read's library named in its phd-ball entry (a template item
   with "lib:", from the truth) and both libraries in librariesInfo.txt:
   every template is in its true library, and the 3 kb library's insert size
   measured from its pairs lies within one standard deviation of the truth's.
3. with the default settings: every chosen universal-primer read names a
   template of the truth, on the strand its read of that kind lies on (the
   missing read of a pair: opposite its mate), and every custom primer lies
   inside its contig's consensus with the consensus bases there.

usage: checkPelorunMira.py SORVEL DATADIR WORKDIR
"""
import os
import re
import shutil
import statistics
import subprocess
import sys

sorvel, data, work = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


truth = {}  # read -> (template, library, strand, start, end)
for line in open(os.path.join(data, "truth.tsv")):
    read, template, lib, strand, start, end = line.split()
    truth[read] = (template, lib, strand, int(start), int(end))


def setUp(withLibraries):
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(data, work)
    edit = os.path.join(work, "edit_dir")
    open(os.path.join(edit, "sorvelrc"), "w").write("sorvel.pelorunDumpTemplates: true\n")
    if withLibraries:
        open(os.path.join(edit, "librariesInfo.txt"), "w").write(
            "LIB{\nname: lib3k\navgInsertSize: 3000\nmaxInsertSize: 4000\nstranded: double\ncost: 500.0\n}\n\n"
            "LIB{\nname: lib40k\navgInsertSize: 40000\nmaxInsertSize: 48000\nstranded: double\ncost: 500.0\n}\n")
        ball = os.path.join(work, "phdball_dir", "phd.ball.1")
        text = open(ball).read()

        def addItem(match):
            template, lib = truth[match.group(1)][:2]
            return match.group(0) + "\nWR{\ntemplate sorvel 130828:090507\nname: %s\nlib: %s\n}\n" % (template, lib)

        text = re.sub(r"BEGIN_SEQUENCE (\S+) \d+\n(?:.*\n)*?END_SEQUENCE", addItem, text)
        open(ball, "w").write(text)
    return edit


def run(edit):
    # SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
    env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    env.pop("SORVEL_PARAMETERS", None)
    result = subprocess.run([sorvel, "-pelorun", "-ace", "arab.ace"], cwd=edit, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(result.returncode == 0, "status %d: %s" % (result.returncode, result.stderr[-1500:]))
    out = open(os.path.join(edit, open(os.path.join(edit, "pelorun.fof")).readline().strip())).read()
    aceReads = set(re.findall(r"^RD (\S+)", open(os.path.join(edit, "arab.ace")).read(), re.M))
    found = {}  # template -> (library, size, calc, reads)
    for m in re.finditer(r"^template: (\S+) from -?\d+ to -?\d+ \(size from fwd/rev pair: (-?\d+) \) in lib: (\S+) "
                         r".*fwd/rev calc: (yes|no)\n\1 with reads: \n((?:    \S+\n)+)", out, re.M):
        found[m.group(1)] = (m.group(3), int(m.group(2)), m.group(4), sorted(m.group(5).split()))
    return found, aceReads


def trueTemplates(reads):
    templates = {}
    for read in reads:
        templates.setdefault(truth[read][0], []).append(read)
    return {t: sorted(r) for t, r in templates.items()}


# 1. as MIRA wrote it
found, aceReads = run(setUp(False))
check(aceReads <= set(truth), "ace reads not in the truth: %s" % sorted(aceReads - set(truth))[:5])
expected = trueTemplates(aceReads)
check(set(found) == set(expected), "templates: %d found, %d true; missing %s, extra %s"
      % (len(found), len(expected), sorted(set(expected) - set(found))[:5], sorted(set(found) - set(expected))[:5]))
for template, (lib, size, calc, reads) in found.items():
    check(reads == expected.get(template), "%s: reads %s, truth %s" % (template, reads, expected.get(template)))
    check(lib == "default", "%s: library %s without a libraries file" % (template, lib))

# 2. with the reads' libraries named
found, aceReads = run(setUp(True))
check(set(found) == set(expected), "with libraries: %d templates found, %d true" % (len(found), len(expected)))
sizes = []
for template, (lib, size, calc, reads) in found.items():
    trueLib = truth[reads[0]][1]
    check(lib == trueLib, "%s: library %s, truth %s" % (template, lib, trueLib))
    if calc == "yes" and lib == "lib3k":
        sizes.append(size)
spans = []
for template, reads in trueTemplates(truth).items():
    if truth[reads[0]][1] == "lib3k" and len(reads) == 2:
        spans.append(max(truth[r][4] for r in reads) - min(truth[r][3] for r in reads) + 1)
trueMean, trueSd = statistics.mean(spans), statistics.pstdev(spans)
check(len(sizes) >= 5, "lib3k: %d pairs measured" % len(sizes))
if sizes:
    check(abs(statistics.mean(sizes) - trueMean) <= trueSd,
          "lib3k: measured %.0f, truth %.0f +- %.0f" % (statistics.mean(sizes), trueMean, trueSd))

# 3. the experiments chosen: every universal-primer read names a template
# of the truth, on the strand the truth's read of that kind lies on
edit = setUp(True)
os.remove(os.path.join(edit, "sorvelrc"))
run(edit)
files = open(os.path.join(edit, "pelorun.fof")).read().splitlines()
aceText = open(os.path.join(edit, "arab.ace")).read()
contigOf = {}
contig = None
orientation = {}  # contig -> set of (complemented in contig) == (minus on the reference)
for line in aceText.splitlines():
    if line.startswith("CO "):
        contig = line.split()[1]
    elif line.startswith("AF "):
        _, read, uc, _ = line.split()
        if read in truth:
            orientation.setdefault(contig, set()).add((uc == "C") == (truth[read][2] == "-"))
for contig, values in orientation.items():
    check(len(values) == 1, "%s: reads disagree about the contig's orientation" % contig)
chosen = 0
for line in open(os.path.join(edit, files[4])).read().splitlines()[1:]:
    m = re.match(r"(\S+)\s+-?\d+\s+-?\d+ univ (fwd|rev) \((?:denovo|reseq)\),(->|<-),-?\d+,\d+,(\S+)", line)
    if not m:
        continue
    chosen += 1
    contig, kind, arrow, template = m.groups()
    read = template + (".b1" if kind == "fwd" else ".g1")
    mate = template + (".g1" if kind == "fwd" else ".b1")
    check(read in truth or mate in truth, "%s: template %s is not in the truth" % (line, template))
    if contig not in orientation or not (read in truth or mate in truth):
        continue
    sameAsReference = next(iter(orientation[contig]))
    # the contig's top strand is the reference's plus strand unless the
    # contig lies reversed
    plus = (arrow == "->") == sameAsReference
    if read in truth:
        expected = truth[read][2] == "+"
    else:  # the missing read of a pair reads toward its mate
        expected = truth[mate][2] == "-"
    check(plus == expected, "%s: on the %s strand" % (line, "plus" if plus else "minus"))
check(chosen > 0, "no universal-primer read chosen on the MIRA project")

# every custom primer lies inside its contig's consensus, its bases those of
# the consensus there (reverse-complemented on the bottom strand)
consensus = {}
lines = aceText.split("\n")
for i, line in enumerate(lines):
    if line.startswith("CO "):
        seq = []
        for more in lines[i + 1:]:
            if not more.strip():
                break
            seq.append(more.strip())
        consensus[line.split()[1]] = "".join(seq).replace("*", "").lower()
out = open(os.path.join(edit, files[0])).read()
primers = 0
for m in re.finditer(r"^(topStrand|bottomStrand) dyeTerm customPrimer\n(\S+) .*\n(?:.*\n)*?primer: ([acgtn]+) from (\d+) "
                     r"to (\d+) id: ", out, re.M):
    strand, contig, bases, start, end = m.group(1), m.group(2), m.group(3), int(m.group(4)), int(m.group(5))
    primers += 1
    seq = consensus.get(contig, "")
    check(1 <= start <= end <= len(seq), "%s primer %s from %d to %d outside 1..%d" % (contig, bases, start, end, len(seq)))
    there = seq[start - 1:end]
    if strand == "bottomStrand":
        there = there[::-1].translate(str.maketrans("acgt", "tgca"))
    check(there == bases, "%s primer %s from %d to %d: the consensus has %s" % (contig, bases, start, end, there))
check(primers > 0, "no custom primer chosen on the MIRA project")
print("%d custom primers checked" % primers)

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print("%d universal-primer reads checked" % chosen)
print("ok: %d templates; lib3k measured %.0f from %d pairs, truth %.0f +- %.0f"
      % (len(found), statistics.mean(sizes), len(sizes), trueMean, trueSd))
