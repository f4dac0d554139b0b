#!/usr/bin/python3
"""-exportScaffolds on a real MIRA project against Biopython's ace reader.

FASTA: each record is the scaffold its header describes (contig names
joined by "-", "c" after a contig lying reverse-complemented), made of the
unpadded consensus Biopython reads from the ace file, reverse-complemented
where the description says so, joined by 50 n, in lines of 50 that samtools
faidx indexes; the ".qual" file holds the consensus qualities of the same
bases (reversed where complemented) and 50 zeros for each gap, line by line
as the FASTA file; every contig appears in at most one scaffold, and those
in none are named as left out. FASTQ:
Biopython parses every record, with the same bases and the consensus
qualities as valid FASTQ qualities (98 as 0, 99 as 60, at most 93).

usage: check_exportScaffolds.py sorvel mira-project-directory work-directory
"""
import os
import re
import shutil
import subprocess
import sys

from Bio import SeqIO
from Bio.Seq import Seq
from Bio.Sequencing import Ace


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    sorvel, project, root = sys.argv[1:4]
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(project, root)
    for d, _, files in os.walk(root):
        os.chmod(d, 0o755)
        for f in files:
            os.chmod(os.path.join(d, f), 0o644)
    os.makedirs(os.path.join(root, "home"))
    edit = os.path.join(root, "edit_dir")
    ace_name = [f for f in os.listdir(edit) if ".ace" in f][0]
    contigs = {}
    for c in Ace.read(open(os.path.join(edit, ace_name))).contigs:
        quals = [int(q) for q in c.quality]
        bases = c.sequence.replace("*", "")
        # Biopython keeps the BQ values of the unpadded bases only
        contigs[c.name] = (bases.lower(), quals)
    env = dict(os.environ, HOME=os.path.join(root, "home"), SORVEL_HOME=os.path.join(root, "home"))
    env.pop("SORVEL_PARAMETERS", None)

    stderr_of_run = [""]

    def run(output):
        r = subprocess.run([sorvel, "-exportScaffolds", output, "-ace", ace_name], cwd=edit, env=env,
                           capture_output=True, text=True)
        if r.returncode != 0 or "see " + output not in r.stderr:
            fail("sorvel -exportScaffolds ended with %d: %s" % (r.returncode, r.stderr[-2000:]))
        stderr_of_run[0] = r.stderr

    def expected(description):
        parts = [p for p in description.split("-") if p != "E"]
        bases, quals, used = [], [], []
        for p in parts:
            name, rev = (p[:-1], True) if p not in contigs and p[:-1] in contigs else (p, False)
            if name not in contigs:
                fail("the description %s names %s, which is no contig" % (description, p))
            b, q = contigs[name]
            if rev:
                b, q = str(Seq(b).reverse_complement()).lower(), q[::-1]
            bases.append(b)
            quals.append(q)
            used.append(name)
        return bases, quals, used

    run("scaffolds.fa")
    seen = set()
    records = list(SeqIO.parse(os.path.join(edit, "scaffolds.fa"), "fasta"))
    qual_records = list(SeqIO.parse(os.path.join(edit, "scaffolds.fa.qual"), "qual"))
    if not records or len(records) != len(qual_records):
        fail("%d FASTA and %d quality records" % (len(records), len(qual_records)))
    for record, qual in zip(records, qual_records):
        description = record.description.split(" ", 1)[1]
        bases, quals, used = expected(description)
        if record.id != used[0] or qual.description != record.description:
            fail("record %s: headers %r and %r" % (record.id, record.description, qual.description))
        if seen & set(used):
            fail("contigs %s are in two scaffolds" % (seen & set(used)))
        seen |= set(used)
        if str(record.seq).lower() != ("n" * 50).join(bases):
            fail("scaffold %s is not its contigs' consensus joined by 50 n" % record.id)
        want_quals = []
        for k, q in enumerate(quals):
            want_quals += ([0] * 50 if k else []) + q
        if qual.letter_annotations["phred_quality"] != want_quals:
            fail("the qualities of scaffold %s differ" % record.id)
    # every record in lines of 50, the last one shorter, gaps included, and
    # the quality file in lines of as many numbers: samtools faidx indexes
    # the file and gives back each scaffold
    fasta_lines = open(os.path.join(edit, "scaffolds.fa")).read().split("\n")
    qual_lines = open(os.path.join(edit, "scaffolds.fa.qual")).read().split("\n")
    if len(fasta_lines) != len(qual_lines):
        fail("%d FASTA lines but %d quality lines" % (len(fasta_lines), len(qual_lines)))
    for k, line in enumerate(fasta_lines):
        last = k + 1 == len(fasta_lines) or fasta_lines[k + 1].startswith(">") or fasta_lines[k + 1] == ""
        if not line.startswith(">") and line and (len(line) > 50 or (len(line) < 50 and not last)):
            fail("FASTA line %d has %d bases inside its record" % (k + 1, len(line)))
        if not line.startswith(">") and len(qual_lines[k].split()) != len(line):
            fail("quality line %d holds %d numbers for %d bases" % (k + 1, len(qual_lines[k].split()), len(line)))
    r = subprocess.run(["samtools", "faidx", os.path.join(edit, "scaffolds.fa")], capture_output=True, text=True)
    if r.returncode != 0:
        fail("samtools faidx refuses the FASTA file: " + r.stderr)
    for record in records:
        r = subprocess.run(["samtools", "faidx", os.path.join(edit, "scaffolds.fa"), record.id],
                           capture_output=True, text=True)
        if r.returncode != 0 or "".join(r.stdout.split("\n")[1:]) != str(record.seq):
            fail("samtools faidx gives scaffold %s otherwise: %s" % (record.id, r.stderr))
    # the contigs of no scaffold are named with the reason
    left_out = set(contigs) - seen
    for name in left_out:
        if not re.search(r"left out of scaffolds\.fa: contig %s, because \S" % re.escape(name), stderr_of_run[0]):
            fail("contig %s is in no scaffold and not named as left out" % name)

    with open(os.path.join(edit, ".sorvelrc"), "w") as f:
        f.write("sorvel.exportScaffoldsFastaOrFastq: fastq\n")
    run("scaffolds.fq")
    fastq = list(SeqIO.parse(os.path.join(edit, "scaffolds.fq"), "fastq"))
    if [r.id for r in fastq] != [r.id for r in records]:
        fail("the FASTQ records are not the FASTA records")
    for record, fasta in zip(fastq, records):
        if str(record.seq) != str(fasta.seq):
            fail("FASTQ scaffold %s has other bases" % record.id)
        _, quals, _ = expected(record.description.split(" ", 1)[1])
        want = []
        for k, q in enumerate(quals):
            want += ([0] * 50 if k else []) + [0 if v == 98 else 60 if v == 99 else min(v, 93) for v in q]
        if record.letter_annotations["phred_quality"] != want:
            fail("FASTQ qualities of scaffold %s differ" % record.id)
    # a file that cannot be made: the failure is reported on standard error
    # only, standard output holds none of it
    r = subprocess.run([sorvel, "-exportScaffolds", "/nonexistent/x.fa", "-ace", ace_name], cwd=edit, env=env,
                       capture_output=True, text=True)
    if r.returncode != 1 or "Fatal: exception thrown: " not in r.stderr or "Fatal" in r.stdout:
        fail("a scaffolds file in a missing directory ended with %d, standard output %r, standard error %r" %
             (r.returncode, r.stdout[-1000:], r.stderr[-1000:]))

    print("OK: %d scaffolds of %d contigs (%d left out), FASTA, QUAL and FASTQ" %
          (len(records), len(seen), len(left_out)))


main()
