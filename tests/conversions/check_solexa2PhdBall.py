#!/usr/bin/python3
"""-solexa2PhdBall against Biopython: read pairs simulated by art_illumina
from a reference, once with Sanger qualities (offset 33, names ending in
/1 and /2) and once turned into Solexa qualities (offset 64, names without
the endings), are converted into phd balls of at most a few hundred reads;
Biopython's phd reader must read every entry with the FASTQ record's bases
and qualities and its /1 or /2 name, each entry must carry its template
and primer items, and the FOF must list every ball in order.

usage: check_solexa2PhdBall.py sorvel reference.fa work-directory
"""
import os
import re
import shutil
import subprocess
import sys

from Bio import SeqIO

MAX_PER_BALL = 100


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    sorvel, reference, root = sys.argv[1:4]
    shutil.rmtree(root, ignore_errors=True)
    for d in ("solexa_dir", "phdball_dir", "work", "home"):
        os.makedirs(os.path.join(root, d))
    solexa = os.path.join(root, "solexa_dir")
    subprocess.run(["art_illumina", "-ss", "HS25", "-i", reference, "-p", "-l", "100", "-f", "8", "-m", "300",
                    "-s", "20", "-rs", "11", "-na", "-o", os.path.join(solexa, "sanger")],
                   check=True, stdout=subprocess.DEVNULL)
    # the same reads with Solexa-scale quality characters and bare names
    for n in ("1", "2"):
        with open(os.path.join(solexa, "sanger%s.fq" % n)) as fin, \
                open(os.path.join(solexa, "solexa%s.fq" % n), "w") as fout:
            for i, line in enumerate(fin):
                line = line.rstrip("\n")
                if i % 4 == 0:
                    line = line[:-2] if line.endswith("/" + n) else line
                elif i % 4 == 3:
                    line = "".join(chr(ord(c) + 31) for c in line)
                fout.write(line + "\n")

    expected = []  # (name, bases, qualities, template, primer) in ball order
    for prefix, fmt in (("sanger", "fastq"), ("solexa", "fastq-illumina")):
        forward = list(SeqIO.parse(os.path.join(solexa, prefix + "1.fq"), fmt))
        reverse = list(SeqIO.parse(os.path.join(solexa, prefix + "2.fq"), fmt))
        if len(forward) != len(reverse) or not forward:
            fail("art_illumina wrote no pairs")
        for f, r in zip(forward, reverse):
            template = f.id[:-2] if f.id.endswith("/1") else f.id
            pair = [(template + "/1", str(f.seq).lower(), f.letter_annotations["phred_quality"], template,
                     "univ fwd"),
                    (template + "/2", str(r.seq).lower(), r.letter_annotations["phred_quality"], template,
                     "univ rev")]
            # each pair in the order of the listed files: sanger2.fq (reverse) first
            expected.extend(reversed(pair) if prefix == "sanger" else pair)

    with open(os.path.join(root, "work", "files.fof"), "w") as f:
        # the reverse file listed first: the names make sanger1.fq the forward one
        f.write("sanger2.fq sanger1.fq\n%s/solexa1.fq %s/solexa2.fq\n" % (solexa, solexa))
    with open(os.path.join(root, "work", ".sorvelrc"), "w") as f:
        f.write("sorvel.maxNumberOfReadsPerPhdBall: %d\n" % MAX_PER_BALL)
    env = dict(os.environ, HOME=os.path.join(root, "home"), SORVEL_HOME=os.path.join(root, "home"))
    env.pop("SORVEL_PARAMETERS", None)
    run = subprocess.run([sorvel, "-solexa2PhdBall", "files.fof", "-phdBallFOF", "balls.fof"],
                         cwd=os.path.join(root, "work"), env=env, capture_output=True, text=True)
    if run.returncode != 0:
        fail("sorvel ended with %d: %s" % (run.returncode, run.stderr))
    for text in ("deciding this is Sanger fastq format--will subtract 33",
                 "deciding this is Solexa fastq format--will subtract 64"):
        if text not in run.stderr:
            fail("no '%s' in %s" % (text, run.stderr))

    with open(os.path.join(root, "work", "balls.fof")) as f:
        balls = [line.strip() for line in f]
    names_on_disk = sorted(os.listdir(os.path.join(root, "phdball_dir")), key=lambda s: int(s.split(".")[-1]))
    if [os.path.basename(b) for b in balls] != names_on_disk:
        fail("the FOF lists %s but the directory holds %s" % (balls, names_on_disk))

    got = []
    for ball in balls:
        path = os.path.join(root, "work", ball)
        records = list(SeqIO.parse(path, "phd"))
        if not records or len(records) > MAX_PER_BALL:
            fail("%s holds %d entries" % (ball, len(records)))
        with open(path) as f:
            text = f.read()
        # the items that follow each entry
        items = re.findall(r"END_SEQUENCE\n\nWR\{\ntemplate solexa2PhdBall \d{6}:\d{6}\nname: (\S+)\n\}\n\n"
                           r"WR\{\nprimer solexa2PhdBall \d{6}:\d{6}\ntype: (univ fwd|univ rev)\n\}\n", text)
        if len(items) != len(records):
            fail("%s: %d entries but %d template and primer items" % (ball, len(records), len(items)))
        for record, (template, primer) in zip(records, items):
            got.append((record.id, str(record.seq), record.letter_annotations["phred_quality"], template, primer))

    if len(got) != len(expected):
        fail("%d entries in the balls, %d reads in the FASTQ files" % (len(got), len(expected)))
    for g, e in zip(got, expected):
        if g != e:
            fail("entry %s differs from the FASTQ record %s" % (g, e))
    # each FASTQ pair file ends its ball and large ones continue in new balls
    per_line = len(expected) // 2
    expected_balls = 2 * -(-per_line // MAX_PER_BALL)
    if len(balls) != expected_balls:
        fail("%d balls, expected %d" % (len(balls), expected_balls))
    print("OK: %d reads in %d balls" % (len(got), len(balls)))


main()
