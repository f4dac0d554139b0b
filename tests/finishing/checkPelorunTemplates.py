#!/usr/bin/env python3
"""A -pelorun run on a generated project with two libraries, checked against
the generator's truth (templates.txt, layout.txt): the dated output files and
the list file, the header and both settings listings of the .out file, every
template of the dump (library, strands, insert size) and the libraries'
insert sizes. A second run in the same second must not touch the first's
files.

usage: checkPelorunTemplates.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
"""
import os
import re
import shutil
import statistics
import subprocess
import sys

sorvel, maker, work = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


shutil.rmtree(work, ignore_errors=True)
subprocess.run([maker, "--out", work, "--reads", "3000", "--contigs", "6", "--library", "libA:2000:200",
                "--library", "libB:5000:400", "--scaffolds", "2", "--no-chromats"],
               check=True, stdout=subprocess.DEVNULL)
edit = os.path.join(work, "edit_dir")
ace = "sample.fasta.screen.ace.1"
# libB single-stranded: its templates may be primed only where a read lies,
# contig by contig
libraries = open(os.path.join(edit, "librariesInfo.txt")).read()
libraries = re.sub(r"(name: libB\n(?:.*\n)*?stranded: )double", r"\1single", libraries)
open(os.path.join(edit, "librariesInfo.txt"), "w").write(libraries)
# a decimal changed by less than its three printed decimals is still listed
open(os.path.join(edit, "sorvelrc"), "w").write(
    "sorvel.pelorunDumpTemplates: true\nsorvel.pelorunMinNumberOfErrorsFixedByAnExp: 0.0201\n"
    "sorvel.primersMaxInsertSizeOfASubclone: 3000\n")
# SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
env.pop("SORVEL_PARAMETERS", None)


def run():
    return subprocess.run([sorvel, "-pelorun", "-ace", ace, "-id", "check run"], cwd=edit, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


first = run()
check(first.returncode == 0, "status %d: %s" % (first.returncode, first.stderr[-2000:]))
fof = open(os.path.join(edit, "pelorun.fof")).read().splitlines()
check(len(fof) == 5, "pelorun.fof has %d lines" % len(fof))
base = fof[0][:-len(".out")]
check(re.fullmatch(r"sample\.\d{6}\.\d{6}", base) is not None, "base name " + base)
check(fof == [base + e for e in (".out", ".univForwards", ".univReverses", ".customPrimers", ".sorted")],
      "pelorun.fof: %r" % fof)
for ending in (".out", ".univForwards", ".univReverses", ".customPrimers", ".sorted", ".nav"):
    check(os.path.exists(os.path.join(edit, base + ending)), "no file " + base + ending)
check(not os.path.exists(os.path.join(edit, base + ".minilibraries")), "a .minilibraries file")
check(first.stderr.rstrip().endswith("output in " + base + ".out"), "last stderr line: " + first.stderr[-200:])

out = open(os.path.join(edit, base + ".out")).read()
check(out.startswith("command line:\n"), "the .out does not open with the command line")
check("\nID: check run\n" in out, "no ID line")
check(re.search(r"\nACE FILE \{\n/.*/edit_dir/sample\.fasta\.screen\.ace\.1\nsize: \d+ date: .*\n\n\}\n", out)
      is not None, "no ACE FILE block")
changed = out.find("PARAMETERS_CHANGED_FROM_DEFAULTS {\nsorvel.pelorunMinNumberOfErrorsFixedByAnExp: 0.020\n"
                   "sorvel.pelorunDumpTemplates: true\n}\n")
full = out.find("\nPARAMETERS {\n")
end = out.find("\n(END OF PARAMETERS)\n")
check(0 < changed < full < end, "listings missing or out of order: %d %d %d" % (changed, full, end))
settingLines = [l for l in out[full:end].splitlines() if l.startswith("sorvel.")]
check(len(settingLines) == 442, "%d setting lines in the full listing" % len(settingLines))
check("sorvel.pelorunDumpTemplates: true" in settingLines, "the full listing does not show the changed value")
for summary in (".univForwards", ".univReverses", ".customPrimers"):
    text = open(os.path.join(edit, base + summary)).read()
    check(text.startswith("ace file: /"), summary + " header")
sortedText = open(os.path.join(edit, base + ".sorted")).read()
check(sortedText.startswith("(contig) (left) (right) (type),(strand),(first base of read),(exp id),(template)\n"),
      ".sorted: " + sortedText[:200])

# the generator's truth
truth = {}
for line in open(os.path.join(edit, "templates.txt")):
    words = line.split()
    reads = [r.split(":") for r in words[3:]]
    truth[words[0]] = (words[1], None if words[2] == "-" else int(words[2]), reads)
means = {}
for line in open(os.path.join(edit, "layout.txt")):
    words = line.split()
    if words[0] == "library":
        means[words[1]] = (int(words[2]), int(words[3]))

dump = re.findall(r"^template: (\S+) from (-?\d+) to (-?\d+) \(size from fwd/rev pair: (-?\d+) \) in lib: (\S+) "
                  r"(top|   ) (bot|   ) (ok|not ok) .*fwd/rev calc: (yes|no)$", out, re.M)
check(len(dump) >= len(truth) - 5, "%d dump lines for %d templates" % (len(dump), len(truth)))
seen = {}
sizes = {}
for name, left, right, size, lib, top, bot, ok, calc in dump:
    if name not in truth:
        failures.append("template %s is not in the truth" % name)
        continue
    trueLib, trueInsert, reads = truth[name]
    seen[name] = seen.get(name, 0) + 1
    check(lib == (trueLib if trueLib != "-" else "default"), "%s: library %s, truth %s" % (name, lib, trueLib))
    contigs = sorted({c for _, c, _ in reads})
    if ok != "ok":
        pass  # an unusable template gets no per-contig record and no strands
    elif trueLib == "libB":
        # the records of a template split over two contigs come in contig
        # order; each shows only the strands of its own contig's reads
        contig = contigs[seen[name] - 1] if len(contigs) == seen[name] or len(contigs) == 1 else None
        if contig is not None:
            strands = {s for _, c, s in reads if c == contig}
            check((top == "top") == ("+" in strands) and (bot == "bot") == ("-" in strands),
                  "%s in %s: strands '%s%s', reads %s" % (name, contig, top, bot, strands))
    else:
        check(top == "top" and bot == "bot", "%s of a double-stranded library: '%s%s'" % (name, top, bot))
    if calc == "yes":
        check(trueInsert is not None and int(size) == trueInsert,
              "%s: insert %s, truth %s" % (name, size, trueInsert))
        sizes.setdefault(lib, []).append(int(size))
    elif trueInsert is not None and len(contigs) == 1 and ok == "ok":
        check(int(right) - int(left) + 1 == trueInsert,
              "%s: insert from %s to %s, truth %d" % (name, left, right, trueInsert))
for lib, (mean, sd) in means.items():
    found = sizes.get(lib, [])
    check(len(found) >= 5, "library %s: %d pairs measured" % (lib, len(found)))
    if found:
        check(abs(statistics.mean(found) - mean) <= sd, "library %s: mean %.1f, truth %d +- %d"
              % (lib, statistics.mean(found), mean, sd))

# a second run in the same second gets its own files
firstOut = out
second = run()
check(second.returncode == 0, "second run status %d" % second.returncode)
secondFof = open(os.path.join(edit, "pelorun.fof")).read().splitlines()
check(secondFof[0] != fof[0], "the second run reused " + fof[0])
check(open(os.path.join(edit, base + ".out")).read() == firstOut, "the second run changed the first .out")

if failures:
    print("\n".join(failures[:40]))
    print("%d failures" % len(failures))
    sys.exit(1)
print("ok: %d templates, libraries %s" % (len(dump), {k: round(statistics.mean(v)) for k, v in sizes.items()}))
