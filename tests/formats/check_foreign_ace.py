#!/usr/bin/python3
"""An ace file of another assembler through -fixConsensus: the saved file keeps
every tag block, the tags Biopython reads and every DS item of the input
(compare_ace_tags.py), and the run says which tag types it added.

    check_foreign_ace.py SORVEL WORK_DIR arab REALDATA_DIR
        the MIRA project of tests/data/realdata/mira_arab, with its phd ball
        (given a tag of a type no table knows)
    check_foreign_ace.py SORVEL WORK_DIR mira REF_FASTA
        an ace file made here by Debian's MIRA from Sanger reads simulated on
        REF_FASTA (6x, 600-base reads of 3 kb templates), loaded with -nophd
"""

import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv, cwd, env=None):
    p = subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       universal_newlines=True)
    return p.returncode, p.stdout


def simulate_mira_project(ref_fasta, work):
    """Reads simulated on the reference, assembled by MIRA; returns the ace file."""
    rng = random.Random(7)
    ref = "".join(l.strip() for l in open(ref_fasta) if not l.startswith(">")).upper()
    complement = {"A": "T", "C": "G", "G": "C", "T": "A"}
    os.makedirs(work)
    with open(os.path.join(work, "reads.fasta"), "w") as out, \
            open(os.path.join(work, "reads.fasta.qual"), "w") as qual:
        for i in range(len(ref) * 6 // 1200):
            insert = rng.randint(2500, 3500)
            start = rng.randint(0, max(0, len(ref) - insert))
            forward = ref[start:start + 600]
            reverse = "".join(complement.get(c, "N") for c in reversed(ref[start + insert - 600:start + insert]))
            for suffix, bases in (("b1", forward), ("g1", reverse)):
                bases = "".join(rng.choice("ACGT") if rng.random() < 0.005 else c for c in bases)
                name = "S%05d.%s" % (i, suffix)
                out.write(">%s\n%s\n" % (name, bases))
                qual.write(">%s\n%s\n" % (name, " ".join("35" for _ in bases)))
    with open(os.path.join(work, "manifest.conf"), "w") as f:
        f.write("project = sim\njob = genome,denovo,accurate\n"
                "parameters = -GE:not=2 -NW:ctp=no:cmrnl=no -OUT:ora=yes:orc=no:orm=no:ort=no:orh=no:ors=no\n"
                "readgroup = lib3k\ndata = reads.fasta\ntechnology = sanger\n"
                "template_size = 2000 4000 autorefine\nsegment_placement = ---> <---\n")
    status, text = run(["mira", "manifest.conf"], work)
    if status != 0:
        sys.exit("mira failed:\n" + text[-3000:])
    return os.path.join(work, "sim_assembly", "sim_d_results", "sim_out.ace")


def main():
    sorvel, work, kind, source = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, SORVEL_HOME=home)
    env.pop("DISPLAY", None)
    if kind == "arab":
        project = os.path.join(work, "mira_arab")
        shutil.copytree(os.path.join(source, "mira_arab"), project)
        for root, dirs, files in os.walk(project):
            for name in dirs + files:
                os.chmod(os.path.join(root, name), 0o755 if name in dirs else 0o644)
        ace, options = "arab.ace", []
        # a tag of a type no table knows in the phd ball's first entry
        ball = os.path.join(project, "phdball_dir", "phd.ball.1")
        text = open(ball).read()
        at = text.index("END_SEQUENCE")
        open(ball, "w").write(text[:at] + "BEGIN_TAG\nTYPE: PHDONLY\nSOURCE: MIRA\nUNPADDED_READ_POS: 2 5\n"
                              "DATE: 02/10/07 12:37:23\nEND_TAG\n\n" + text[at:])
    else:
        if shutil.which("mira") is None:
            sys.exit("mira (Debian mira-assembler) is not installed: scripts/setup installs it")
        made = simulate_mira_project(source, os.path.join(work, "mira_run"))
        project = os.path.join(work, "sim")
        os.makedirs(os.path.join(project, "edit_dir"))
        os.makedirs(os.path.join(project, "phd_dir"))
        shutil.copy(made, os.path.join(project, "edit_dir", "sim.ace"))
        ace, options = "sim.ace", ["-nophd"]
    edit_dir = os.path.join(project, "edit_dir")
    status, text = run([sorvel, "-fixConsensus"] + options + ["-ace", ace], edit_dir, env)
    failed = 0
    if status != 0:
        print("FAILED: -fixConsensus ended with status %d\n%s" % (status, text[-3000:]))
        failed += 1
    if "This assembly has tags of types that sorvel did not know." not in text:
        print("FAILED: the run does not say which tag types it added\n" + text[-3000:])
        failed += 1
    if kind == "arab" and "PHDONLY: 1 read tags, 0 consensus tags" not in text:
        print("FAILED: the phd ball's tag of an unknown type is not reported as kept\n" + text[-3000:])
        failed += 1
    saved = os.path.join(edit_dir, ace + ".1")
    if not os.path.exists(saved):
        print("FAILED: no saved ace file")
        print("0 passed, %d failed" % (failed + 1))
        return 1
    status = subprocess.call(["/usr/bin/python3", os.path.join(HERE, "compare_ace_tags.py"),
                              os.path.join(edit_dir, ace), saved])
    if status != 0 or failed:
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
