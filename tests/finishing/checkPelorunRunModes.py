#!/usr/bin/env python3
"""The options of the -pelorun run on a small generated project: only
checking earlier reads, an unknown contig, the backups of -doExperiments
(and a backup that cannot be made), the list file's name and its
minilibraries line, a bad line in the universal-primer debug list, and the
single-subclone regions of each contig against an independent count.

usage: checkPelorunRunModes.py SORVEL MAKE_SAMPLE_PROJECT WORKDIR
"""
import filecmp
import os
import shutil
import subprocess
import sys

sorvel, maker, work = sys.argv[1:4]
failures = []
ace = "sample.fasta.screen.ace.1"


def check(condition, message):
    if not condition:
        failures.append(message)


shutil.rmtree(work, ignore_errors=True)
subprocess.run([maker, "--out", work, "--reads", "400", "--contigs", "2", "--library", "libA:2000:200",
                "--no-chromats"], check=True, stdout=subprocess.DEVNULL)
edit = os.path.join(work, "edit_dir")
original = os.path.join(work, "original.ace")
shutil.copy(os.path.join(edit, ace), original)
# SORVEL_HOME: the source tree, whose lib/screenLibs the primer screening reads
env = dict(os.environ, HOME=work, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
env.pop("SORVEL_PARAMETERS", None)


def run(*args, settings="", environment=None):
    open(os.path.join(edit, "sorvelrc"), "w").write(settings)
    for name in os.listdir(edit):
        if name.startswith("sample.") and not name.startswith(ace):
            os.remove(os.path.join(edit, name))
    result = subprocess.run([sorvel, "-pelorun", "-ace", ace] + list(args), cwd=edit, env=environment or env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return result


def outputs_of_failed_run():
    """Files a failed run must not leave: its summary files, its list file
    and temporaries (only its log stays)."""
    return sorted(n for n in os.listdir(edit) if n == "pelorun.fof" or n.startswith(".sorvelTmp") or n.startswith(".sorvelKept") or
                  n.startswith(".sorvelNaming") or
                  (n.startswith("sample.") and not n.startswith(ace) and not n.endswith(".out")))


def listed(fof="pelorun.fof"):
    return open(os.path.join(edit, fof)).read().splitlines()


# only the evaluation of earlier reads
r = run("-justCheckPelorunReads")
check(r.returncode == 0, "-justCheckPelorunReads status %d: %s" % (r.returncode, r.stderr[-500:]))
files = listed()
out = open(os.path.join(edit, files[0])).read()
check(out.startswith("command line:\n") and "\n(END OF PARAMETERS)\n" in out, "no header and listings")
check("\n\n\nEVALUATING PELORUN READS\n\n\n" in out and "No pelorun tags found in ace file." in out,
      "no evaluation in the .out")
check("printing experiment summary files" not in out, "summary files written")
for name in files[1:]:
    check(os.path.getsize(os.path.join(edit, name)) == 0, name + " is not empty")
check("output in " not in r.stderr, "'output in' printed")
check(filecmp.cmp(original, os.path.join(edit, ace), shallow=False), "the ace file changed")

# an unknown contig
os.remove(os.path.join(edit, "pelorun.fof"))
r = run("-contig", "NoSuchContig")
check(r.returncode == 1, "unknown contig: status %d" % r.returncode)
check("Could not find contig NoSuchContig\n" in r.stderr, "unknown contig: " + r.stderr[-300:])
check(outputs_of_failed_run() == [], "unknown contig left %s" % outputs_of_failed_run())

# a screening file that is missing (SORVEL_HOME without lib/screenLibs) ends
# the run with nothing but its log
emptyHome = os.path.join(work, "emptySorvelHome")
os.makedirs(emptyHome, exist_ok=True)
r = run(environment=dict(env, SORVEL_HOME=emptyHome))
check(r.returncode != 0, "missing screening file: status %d" % r.returncode)
check(outputs_of_failed_run() == [], "missing screening file left %s" % outputs_of_failed_run())

# -doExperiments: the first backup is kept, later ones go to .back
back = os.path.join(edit, ace + ".back")
r = run("-doExperiments")
check(r.returncode == 0, "-doExperiments status %d: %s" % (r.returncode, r.stderr[-500:]))
check(os.path.exists(back + "_orig") and not os.path.exists(back), "first backup")
check(filecmp.cmp(original, back + "_orig", shallow=False), "the first backup differs from the ace file")
afterFirst = open(os.path.join(edit, ace), "rb").read()
check(afterFirst.startswith(open(original, "rb").read()), "the ace file was rewritten, not appended to")
out = open(os.path.join(edit, listed()[0])).read()
check("printing experiment summary files:\n" in out, "no summary files")
r = run("-doExperiments")
check(r.returncode == 0 and os.path.exists(back), "second backup")
check(filecmp.cmp(original, back + "_orig", shallow=False), "the second run changed the first backup")
check(open(back, "rb").read() == afterFirst, "the second backup is not the ace file before the second run")

# a backup that cannot be written stops the run with the ace file intact
beforeFailure = open(os.path.join(edit, ace), "rb").read()
os.remove(back)
os.mkdir(back)
os.mkdir(os.path.join(back, "occupied"))
r = run("-doExperiments")
check(r.returncode == 1, "unwritable backup: status %d" % r.returncode)
check(open(os.path.join(edit, ace), "rb").read() == beforeFailure, "the ace file changed after a failed backup")
shutil.rmtree(back)

# an ace file whose last block the end of the file cuts short: the load
# shows the block's fault and goes on, but -doExperiments appends nothing
# after it (the next load would read the tags as part of that block); it
# ends with status 1 naming the file and the block's line, before any backup
whole = open(os.path.join(edit, ace), "rb").read()
cut = whole[:whole.rindex(b"\nexpID_and_template:")]
blockLine = cut[:cut.rindex(b"\nCT{\n")].count(b"\n") + 2
open(os.path.join(edit, ace), "wb").write(cut)
backups = sorted(n for n in os.listdir(edit) if ".back" in n)
if os.path.exists(os.path.join(edit, "pelorun.fof")):
    os.remove(os.path.join(edit, "pelorun.fof"))
r = run("-doExperiments")
check(r.returncode == 1, "cut last block: status %d" % r.returncode)
check("premature end of file while in pelorunExp tag" in r.stderr, "cut last block: no load message")
check(ace + " ends inside the block that begins at line %d " % blockLine in r.stderr,
      "cut last block: the file and line not named: " + r.stderr[-400:])
check(open(os.path.join(edit, ace), "rb").read() == cut, "cut last block: the ace file changed")
check(sorted(n for n in os.listdir(edit) if ".back" in n) == backups, "cut last block: a backup was made")
check(outputs_of_failed_run() == [], "cut last block left %s" % outputs_of_failed_run())
# the run's log stays, with the load's report of the cut block
logs = [n for n in os.listdir(edit) if n.startswith("sample.") and n.endswith(".out")]
check(len(logs) == 1 and "premature end of file while in pelorunExp tag" in open(os.path.join(edit, logs[0])).read(),
      "cut last block: the run's log is not there with the load's report: %s" % logs)
# without -doExperiments nothing is appended: the run goes on as the load does
r = run()
check(r.returncode == 0, "cut last block, no -doExperiments: status %d" % r.returncode)
open(os.path.join(edit, ace), "wb").write(whole)

# the list file's name, and its sixth line with the minilibraries file
r = run("-fileNamesFile", "names.txt", settings="sorvel.pelorunPrintMinilibrariesSummaryFile: true\n")
check(r.returncode == 0, "-fileNamesFile status %d" % r.returncode)
names = listed("names.txt")
check(len(names) == 6 and names[5].endswith(".minilibraries"), "names.txt: %r" % names)
check(os.path.exists(os.path.join(edit, names[5])), "no .minilibraries file")
mini = open(os.path.join(edit, names[5])).read()
check("(contig),(which end of that contig),(contig),(which end of that contig),(subclone1),(subclone2),...\n" in mini,
      ".minilibraries header: " + mini[:300])

# a debug line in capitals is refused
open(os.path.join(edit, "vexlar_debug.txt"), "w").write("template000001 fwd\ntemplate000002 FWD\n")
r = run()
check(r.returncode == 1, "bad debug line: status %d" % r.returncode)
check("line not of form: template fwd/rev.  Instead found template000002 FWD in vexlar_debug.txt" in r.stderr,
      "bad debug line: " + r.stderr[-400:])
open(os.path.join(edit, "vexlar_debug.txt"), "w").write("template000001 fwd extra words\n")
r = run()
out = open(os.path.join(edit, listed()[0])).read()
check(r.returncode == 0 and "will look for univ primer read with template template000001 and fwd\n" in out,
      "good debug line: %d %s" % (r.returncode, r.stderr[-300:]))
os.remove(os.path.join(edit, "vexlar_debug.txt"))

# the single-subclone regions of each contig against this script's own
# coverage by template (no de novo or custom-primer reads, so only the
# existing reads count)
r = run(settings="sorvel.pelorunAllowDeNovoUniversalPrimerSubcloneReads: false\n"
                 "sorvel.pelorunAllowCustomPrimerSubcloneReads: false\n")
out = open(os.path.join(edit, listed()[0])).read()
text = open(os.path.join(edit, ace)).read()
consensus, starts, reads = {}, {}, {}
lines = text.split("\n")
contig = None
i = 0
while i < len(lines):
    line = lines[i]
    if line.startswith("CO "):
        contig = line.split()[1]
        seq = []
        i += 1
        while lines[i].strip():
            seq.append(lines[i].strip())
            i += 1
        consensus[contig] = "".join(seq)
        continue
    if line.startswith("AF "):
        _, name, _, start = line.split()
        starts[name] = (contig, int(start))
    elif line.startswith("RD "):
        name = line.split()[1]
    elif line.startswith("QA "):
        _, _, _, a, b = line.split()
        reads[name] = (int(a), int(b))
    i += 1
for contig, seq in consensus.items():
    unpadded = [0] * (len(seq) + 2)  # unpadded position of each padded one
    n = 0
    for p, c in enumerate(seq, 1):
        if c != "*":
            n += 1
        unpadded[p] = n
    length = n
    owner = [None] * (length + 1)
    code = [0] * (length + 1)
    for name, (c, start) in starts.items():
        if c != contig or name not in reads or reads[name][0] < 1:
            continue
        a = max(1, min(len(seq), start + reads[name][0] - 1))
        b = max(1, min(len(seq), start + reads[name][1] - 1))
        template = name.rsplit(".", 1)[0]
        for u in range(max(1, unpadded[a]), unpadded[b] + 1):
            if code[u] == 0:
                code[u], owner[u] = 1, template
            elif code[u] == 1 and owner[u] != template:
                code[u] = 2
    regions = []
    u = 1
    while u <= length:
        if code[u] < 2:
            v = u
            while v + 1 <= length and code[v + 1] < 2:
                v += 1
            regions.append("  Single subclone region from %d to %d (%d bp)" % (u, v, v - u + 1))
            u = v + 1
        else:
            u += 1
    block = out[out.find("single subclone regions for contig %s\n" % contig):]
    count = sum(1 for u in range(1, length + 1) if code[u] < 2)
    check(("Number of remaining single subclone bases: %d\n" % count) in block[:300],
          "%s: %d single subclone bases expected: %s" % (contig, count, block[:300]))
    if regions:
        listedRegions = block[block.find("{\n") + 2:block.find("\n}\n")].split("\n")
        check(listedRegions == regions, "%s: regions %s, expected %s" % (contig, listedRegions[:5], regions[:5]))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
