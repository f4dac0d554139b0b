#!/usr/bin/env python3
"""-pelorun's results stay what they were: generated projects at thin and
thick coverage, with one and with two libraries, whose output files (the
.out from the end of its parameters on, the per-kind lists, .sorted and
.nav) must equal the stored ones. What differs from run to run is masked:
the date in file names and texts, the project's directory and the memory
lines of the .out.

usage: checkPelorunUnchanged.py SORVEL MAKE_SAMPLE_PROJECT EXPECTED_DIR WORKDIR [--update]
"""
import difflib
import os
import re
import shutil
import subprocess
import sys

sorvel, maker, expected, work = sys.argv[1:5]
update = "--update" in sys.argv[5:]

CASES = {
    "depth3_oneLibrary": ["--reads", "500", "--contigs", "1", "--depth", "3", "--library", "s3k:3000:300",
                          "--scaffolds", "1"],
    "depth6_twoLibraries": ["--reads", "700", "--contigs", "2", "--depth", "6", "--library", "libA:2000:200",
                            "--library", "libB:5000:400", "--scaffolds", "1"],
    "depth12_twoLibraries": ["--reads", "900", "--contigs", "2", "--depth", "12", "--library", "libA:2000:200",
                             "--library", "libB:5000:400", "--scaffolds", "1"],
}
KINDS = ["out", "univForwards", "univReverses", "customPrimers", "sorted", "nav"]

failures = []
env = dict(os.environ, SORVEL_HOME=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
env.pop("SORVEL_PARAMETERS", None)


def masked(text, kind, project):
    text = text.replace(project, "PROJECT")
    text = re.sub(r"\d{6}\.\d{6}", "DATE", text)
    lines = text.split("\n")
    if kind == "out":
        ends = [i for i, line in enumerate(lines) if line.startswith("(END OF PARAMETERS)")]
        if not ends:
            failures.append("%s: no end of the parameters in the .out" % project)
            return text
        lines = [line for line in lines[ends[0]:] if "PS memory" not in line]
    return "\n".join(lines)


shutil.rmtree(work, ignore_errors=True)
for case, options in CASES.items():
    project = os.path.join(work, case)
    subprocess.run([maker, "--out", project, "--no-chromats"] + options, check=True, stdout=subprocess.DEVNULL)
    edit = os.path.join(project, "edit_dir")
    r = subprocess.run([sorvel, "-pelorun", "-ace", "sample.fasta.screen.ace.1"], cwd=edit,
                       env=dict(env, HOME=project), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        failures.append("%s: status %d %s" % (case, r.returncode, r.stderr[-800:]))
        continue
    written = {}
    for name in os.listdir(edit):
        m = re.fullmatch(r"sample\.\d{6}\.\d{6}\.(\w+)", name)
        if m:
            written[m.group(1)] = masked(open(os.path.join(edit, name)).read(), m.group(1), project)
    for kind in KINDS:
        path = os.path.join(expected, case, kind)
        if kind not in written:
            failures.append("%s: no .%s file written" % (case, kind))
            continue
        if update:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").write(written[kind])
            continue
        want = open(path).read()
        if written[kind] != want:
            diff = difflib.unified_diff(want.split("\n"), written[kind].split("\n"), "expected", "now", lineterm="", n=1)
            failures.append("%s: the .%s file differs:\n%s" % (case, kind, "\n".join(list(diff)[:30])))

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
