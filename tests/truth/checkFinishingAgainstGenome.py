#!/usr/bin/env python3
"""The batch finishing modes on a MIRA assembly of simulated Sanger reads,
each result compared with the genome the reads came from.

The project (edit_dir/<ace>, phdball_dir/phd.ball.1, truth.tsv with each
read's template, library, strand and true span) and its genome are given;
tools/simulate-reads/simulate_sanger_project.py makes such projects of any
size. The contigs are placed on the genome by their reads' true places and
aligned to it with EMBOSS water. Then:

1. -fixContigEnds, with the phd files and with -nophd: per repaired end the
   bases added and the contig's differences from the genome (mismatches and
   gap columns, and bases that align nowhere) before and after, and how
   many of those differences the reads under them do not share (the
   consensus base is not the one the reads' qualities favour there). A
   repair may add differences its reads carry (a sequencing error of a
   poor read end copied faithfully), never ones they do not: the latter
   must not grow, nor those where the reads are split evenly. A repair
   refused for its reads must name a column its reads do not favour. Run
   with every other step skipped, only the contigs a repair changed are
   placed on the genome.
2. -makeJoins on the matches trindle finds between the facing ends of
   contigs that are neighbours on the genome: each join's identity with the
   genome over 400 bases around the join; every contig that was not joined
   is saved as it was loaded (orientation included), and the log names the
   contigs of a skipped match in the order of the matches file.
3. -autoPCRAmplify on every gap between neighbours that a pair of primers
   can span: primersearch on the genome gives the true product; the
   reported size is never negative and, for a product over two contigs, is
   the bases inside them, which with the true gap added is the true product.
4. -pelorun: across every gap the neighbour and facing end found, and the
   estimated gap size against the true one (reported, not judged: the
   estimate is only as good as the mates across the gap), against the
   estimate's formula worked on the true places of the templates' reads
   with the libraries' sizes (judged: within 300 bases and a twentieth of
   the library size) and with each template's true size (which gives the
   true gap when the reads lie where the contigs put them).
5. -addNewReadsFromPhdBall with further reads simulated like the project's
   (the simulator's error model, in a phd ball of their own): reads from
   random places of the genome (every fourth one inside a contig aimed at
   its stretch of that contig, 40 bases wider on each side, so that some
   stretches run off the contig; the first two aimed at one contig share
   a stretch), one inside each of the two widest gaps
   and two of DNA that is not in the genome. Every added read must lie on
   its true strand with its aligned bases on their true genome bases (the
   median offset 0, at most a tenth more than 3 off), an aimed read in the
   contig it was aimed at, and be named in its region's report in the
   contig it is in; every read left out must be named in the report as not
   entered, and none may be left out while a contig holds 200 of its bases.
   The contigs keep their bases and their reads.

A summary of the figures goes to standard output (and to --report).

usage: checkFinishingAgainstGenome.py SORVEL TRINDLE SOURCE_DIR PROJECT GENOME WORKDIR [--report FILE]
           [--skip fix,joins,pcr,pelorun,add] [--ends CONTIG,CONTIG...] [--add-reads N] [--seed N]
"""
import argparse
import importlib.util
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

COMPLEMENT = str.maketrans("ACGTNacgtn", "TGCANtgcan")


def revcomp(s):
    return s.translate(COMPLEMENT)[::-1]


failures = []
report = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def say(text):
    print(text)
    report.append(text)


# ---------------------------------------------------------------- files

def read_ace(path):
    """The contigs of an ace file in file order: name, padded consensus,
    complemented flag of each read and its padded start, consensus tags."""
    contigs = []
    cur = None
    reads = {}
    lines = open(path).read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("CO "):
            words = line.split()
            cur = {"name": words[1], "cons": "", "reads": {}, "tags": []}
            contigs.append(cur)
            i += 1
            while i < len(lines) and lines[i].strip():
                cur["cons"] += lines[i].strip()
                i += 1
            continue
        if line.startswith("AF ") and cur is not None:
            w = line.split()
            cur["reads"][w[1]] = (w[2], int(w[3]))
        elif line.startswith("RD ") and cur is not None:
            name, bases = line.split()[1], []
            i += 1
            while i < len(lines) and lines[i].strip():
                bases.append(lines[i].strip())
                i += 1
            cur.setdefault("rd", {})[name] = ["".join(bases), None, None]
            continue
        elif line.startswith("QA ") and cur is not None and cur.get("rd"):
            w = line.split()
            last = cur["rd"][name]
            last[1], last[2] = int(w[3]), int(w[4])
        elif line.startswith("CT{"):
            w = lines[i + 1].split()
            for c in contigs:
                if c["name"] == w[0]:
                    c["tags"].append((w[1], int(w[3]), int(w[4])))
        i += 1
    for c in contigs:
        c["unpadded"] = c["cons"].replace("*", "").upper()
        # padded -> unpadded
        table, n = [], 0
        for ch in c["cons"]:
            if ch != "*":
                n += 1
            table.append(max(n, 1))
        c["unpaddedOf"] = table
    return contigs


def read_fasta(path):
    seqs, name = {}, None
    for line in open(path):
        line = line.strip()
        if line.startswith(">"):
            name = line[1:].split()[0]
            seqs[name] = []
        elif name:
            seqs[name].append(line.upper())
    return {k: "".join(v) for k, v in seqs.items()}


def read_phd_qualities(project):
    """Every read's base qualities from the project's phd balls (read name ->
    list, in the read's own orientation)."""
    quals, name, dna = {}, None, False
    ball_dir = os.path.join(project, "phdball_dir")
    for ball in sorted(os.listdir(ball_dir)) if os.path.isdir(ball_dir) else []:
        for line in open(os.path.join(ball_dir, ball)):
            if line.startswith("BEGIN_SEQUENCE"):
                name, dna = line.split()[1], False
                quals[name] = []
            elif line.startswith("BEGIN_DNA"):
                dna = True
            elif line.startswith("END_DNA"):
                dna = False
            elif dna and name and line.strip():
                quals[name].append(int(line.split()[1]))
    return quals


# ---------------------------------------------------------------- placing

class Placer:
    """Places sequences on the genome with EMBOSS water inside a window."""

    def __init__(self, genome, truth, work):
        self.genome, self.truth, self.work = genome, truth, work
        self.n = 0

    def window_of(self, contig):
        """(forward?, start, end) on the genome by the contig's reads."""
        votes, lo, hi = 0, None, None
        for read, (strand, _) in contig["reads"].items():
            if read not in self.truth:
                continue
            t = self.truth[read]
            votes += 1 if (strand == "U") == (t[2] == "+") else -1
            lo = t[3] if lo is None else min(lo, t[3])
            hi = t[4] if hi is None else max(hi, t[4])
        if lo is None:
            return None
        return votes >= 0, lo, hi

    def water(self, seq, lo, hi):
        """Aligns seq to genome[lo-1:hi]: (identical, columns, seq start,
        seq end, genome start, genome end) 1-based, genome in whole-genome
        coordinates."""
        lo, hi = max(1, lo), min(len(self.genome), hi)
        self.n += 1
        a = os.path.join(self.work, "w%da.fa" % self.n)
        b = os.path.join(self.work, "w%db.fa" % self.n)
        open(a, "w").write(">s\n%s\n" % seq)
        open(b, "w").write(">g\n%s\n" % self.genome[lo - 1:hi])
        out = subprocess.run(["water", "-asequence", a, "-bsequence", b, "-gapopen", "10", "-gapextend", "0.5",
                              "-outfile", "stdout", "-auto"], capture_output=True, text=True).stdout
        os.remove(a)
        os.remove(b)
        m = re.search(r"# Identity:\s+(\d+)/(\d+)", out)
        if not m:
            return None
        pos = {"s": [], "g": []}
        rows = {"s": "", "g": ""}
        for line in out.splitlines():
            w = line.split()
            if len(w) == 4 and w[0] in pos and w[1].isdigit() and w[3].isdigit():
                pos[w[0]] += [int(w[1]), int(w[3])]
                rows[w[0]] += w[2]
        if not pos["s"]:
            return None
        # each aligned base of seq to the genome base in its column
        columns, x, y = {}, min(pos["s"]), lo - 1 + min(pos["g"])
        for a, b in zip(rows["s"], rows["g"]):
            if a != "-" and b != "-":
                columns[x] = y
            x += a != "-"
            y += b != "-"
        return (int(m.group(1)), int(m.group(2)), min(pos["s"]), max(pos["s"]), lo - 1 + min(pos["g"]),
                lo - 1 + max(pos["g"]), columns)

    def place(self, contig):
        """The contig against the genome: forward?, genome start and end,
        differing columns, bases that align nowhere, length."""
        w = self.window_of(contig)
        seq = contig["unpadded"]
        if w is None:
            return None
        forward, lo, hi = w
        s = seq if forward else revcomp(seq)
        r = self.water(s, lo - 1000, hi + 1000)
        if r is None:
            return None
        ident, cols, s1, s2, g1, g2, columns = r
        return {"forward": forward, "start": g1, "end": g2, "diffs": cols - ident, "unaligned": len(s) - (s2 - s1 + 1),
                "length": len(s), "identity": (ident, cols), "columns": columns}

    @staticmethod
    def genome_of(place, u):
        """The genome position of the contig's unpadded position u (None
        where that base aligns to no genome base)."""
        return place["columns"].get(u if place["forward"] else place["length"] - u + 1)


def differences(contig, place, genome):
    """Where the placed contig differs from the genome, in the contig's own
    orientation: ("mismatch" | "insertion" | "unaligned", u) for its unpadded
    base u, ("deletion", u, v) for genome bases missing between its aligned
    bases u and v."""
    length, columns, out = place["length"], place["columns"], []
    seq = contig["unpadded"] if place["forward"] else revcomp(contig["unpadded"])
    own = (lambda x: x) if place["forward"] else (lambda x: length - x + 1)
    aligned = sorted(columns)
    if not aligned:
        return [("unaligned", u) for u in range(1, length + 1)]
    for x in range(1, length + 1):
        if x not in columns:
            out.append(("unaligned" if x < aligned[0] or x > aligned[-1] else "insertion", own(x)))
        elif seq[x - 1] != genome[columns[x] - 1]:
            out.append(("mismatch", own(x)))
    for x, y in zip(aligned, aligned[1:]):
        for _ in range(columns[y] - columns[x] - 1):
            out.append(("deletion",) + tuple(sorted((own(x), own(y)))))
    return out


def read_votes(contig, quals, col):
    """The reads' say at the contig's padded column col: base ("*" for a
    pad) -> sum of the qualities of the reads whose aligned region holds the
    column (a pad weighs as the lower of its read's neighbouring bases; a
    read without known qualities weighs 1 per base)."""
    votes = {}
    for name, (comp, start) in contig["reads"].items():
        seq, a1, a2 = contig["rd"][name]
        j = col - start + 1
        if not (a1 <= j <= a2 and 1 <= j <= len(seq)):
            continue
        q = quals.get(name)
        if q is None:
            weight = 1
        else:
            n = len(seq) - seq.count("*")

            def quality(k):
                return q[(k if comp == "U" else n - k + 1) - 1] if 1 <= k <= n and len(q) == n else 1
            k = len(seq[:j]) - seq[:j].count("*")  # unpadded read bases up to column j
            weight = quality(k) if seq[j - 1] != "*" else min(quality(k), quality(k + 1))
        base = seq[j - 1].upper()
        votes[base] = votes.get(base, 0) + weight
    return votes


def not_in_reads(contig, place, genome, quals, strictly=False):
    """The contig's differences from the genome that the reads under them do
    not share: a base that is not the one the reads' qualities favour there,
    or genome bases missing where the reads favour a base. With strictly,
    a base the reads' qualities are split on evenly is not theirs either.
    An inserted base in a run of equal bases could stand for any base of
    the run (the genome alignment puts the gap at one end of it): it is the
    reads' only when they favour every base of the run."""
    padded = [i + 1 for i, ch in enumerate(contig["cons"]) if ch != "*"]  # unpadded -> padded
    unpadded = contig["unpadded"]

    def favoured(votes, base):
        if votes.get(base, 0) <= 0:
            return False
        others = [w for b, w in votes.items() if b != base]
        return all(votes[base] > w if strictly else votes[base] >= w for w in others)
    out = []
    for d in differences(contig, place, genome):
        if d[0] == "deletion":
            between = range(padded[d[1] - 1] + 1, padded[d[2] - 1])
            if any(not favoured(read_votes(contig, quals, c), "*") for c in between):
                out.append(d)
        else:
            u1 = u2 = d[1]
            while d[0] == "insertion" and u1 > 1 and unpadded[u1 - 2] == unpadded[d[1] - 1]:
                u1 -= 1
            while d[0] == "insertion" and u2 < len(unpadded) and unpadded[u2] == unpadded[d[1] - 1]:
                u2 += 1
            if any(not favoured(read_votes(contig, quals, padded[u - 1]), unpadded[u - 1])
                   for u in range(u1, u2 + 1)):
                out.append(d)
    return out


def place_of(placer, contig):
    """The contig's place (placer.place), worked out once."""
    if "place" not in contig:
        contig["place"] = placer.place(contig)
    return contig["place"]


# ---------------------------------------------------------------- running

def make_project(args, name):
    dest = os.path.join(args.work, name)
    shutil.rmtree(dest, ignore_errors=True)
    shutil.copytree(args.project, dest, ignore=shutil.ignore_patterns("truth.tsv"))
    return os.path.join(dest, "edit_dir")


def environment(args):
    home = os.path.join(args.work, "home")
    if not os.path.isdir(home):
        os.makedirs(os.path.join(home, "bin"))
        os.makedirs(os.path.join(home, "lib"))
        shutil.copy(os.path.join(args.source, "tools", "stand-ins", "drolvane", "drolvane.perl"),
                    os.path.join(home, "bin", "drolvane.perl"))
        shutil.copy(args.trindle, os.path.join(home, "bin", "trindle"))
        os.symlink(os.path.join(args.source, "lib", "screenLibs"), os.path.join(home, "lib", "screenLibs"))
    env = dict(os.environ, HOME=home, SORVEL_HOME=home)
    env.pop("SORVEL_PARAMETERS", None)
    return env


def run_sorvel(args, edit, words):
    return subprocess.run([args.sorvel] + words, cwd=edit, env=environment(args), capture_output=True, text=True)


class StartedRun:
    """A run of the program going on while the check does other work (the
    contig-end repairs spend most of their time waiting for the assembler);
    finished() gives what run_sorvel would have."""

    def __init__(self, args, edit, words, settings=None):
        self.words = words
        self.out = tempfile.TemporaryFile(mode="w+")
        self.err = tempfile.TemporaryFile(mode="w+")
        env = dict(environment(args), **(settings or {}))
        self.process = subprocess.Popen([args.sorvel] + words, cwd=edit, env=env, stdout=self.out, stderr=self.err,
                                        text=True)

    def finished(self):
        status = self.process.wait()
        texts = []
        for f in (self.out, self.err):
            f.seek(0)
            texts.append(f.read())
            f.close()
        return subprocess.CompletedProcess([self.words], status, texts[0], texts[1])


def output_file(edit, stderr):
    m = re.search(r"See output in (\S+)", stderr)
    return open(os.path.join(edit, m.group(1))).read() if m else ""


def neighbours(placed):
    """Pairs of contigs next to each other on the genome (neither inside
    another): (left contig, right contig) in genome order."""
    order = sorted((p["start"], p["end"], name) for name, p in placed.items())
    chain = []
    for s, e, name in order:
        if chain and e <= chain[-1][1]:
            continue  # inside the previous one
        chain.append((s, e, name))
    return [(a[2], b[2]) for a, b in zip(chain, chain[1:])]


def facing(placed, left, right):
    """The facing ends: the left contig's end toward the right one and the
    right contig's end toward the left one ("left"/"right" in each contig's
    own orientation), and the true gap (negative for an overlap)."""
    a, b = placed[left], placed[right]
    endA = "right" if a["forward"] else "left"
    endB = "left" if b["forward"] else "right"
    return endA, endB, b["start"] - a["end"] - 1


# ---------------------------------------------------------------- 1. ends

def start_fix_contig_ends(args, ace, nophd):
    """-fixContigEnds (with -nophd or not) started on a copy of the
    project: (nophd, its edit_dir, the started run)."""
    edit = make_project(args, "fix_" + ("nophd" if nophd else "phd"))
    words = ["-fixContigEnds", "-ace", ace] + (["-nophd"] if nophd else [])
    if args.ends:
        open(os.path.join(edit, "ends.txt"), "w").write(
            "".join("%s left\n%s right\n" % (c, c) for c in args.ends.split(",")))
        words += ["-contigEndsFOF", "ends.txt"]
    # Three ends' assemblies at once, whatever the cores: each assembly
    # mostly sleeps between its steps, and takes half a gigabyte of memory
    # while it runs, so the two repairs side by side hold six such.
    return nophd, edit, StartedRun(args, edit, words, {"SORVEL_THREADS": "3"})


def check_fix_contig_ends(args, placer, before, started):
    nophd, edit, run = started
    label = "-nophd" if nophd else "phd"
    r = run.finished()
    log = output_file(edit, r.stderr)
    m = re.search(r"Wrote new ace file: (\S+)", r.stderr)
    if not check(m is not None, "fixContigEnds %s wrote no ace file (status %d): %s" % (label, r.returncode,
                                                                                        r.stderr[-800:])):
        return
    after = {c["name"]: c for c in read_ace(os.path.join(edit, m.group(1)))}
    qualitiesUnknown = "qualities" in log and "unknown" in log
    if nophd:
        check(re.search(r"^.*qualities.*unknown.*$", log, re.M) is not None,
              "fixContigEnds -nophd: the log does not say that the qualities are unknown")
    say("fixContigEnds (%s): status %d" % (label, r.returncode))
    say("  %-10s %6s %6s %6s   %-16s %-16s %-18s %s" % ("contig", "before", "after", "added", "diffs before/after",
                                                           "unaligned b/a", "not the reads' b/a", "split b/a"))
    repaired, added_total = 0, 0
    for name, old in before.items():
        if name not in after or after[name]["unpadded"] == old["unpadded"]:
            continue
        o = place_of(placer, old)
        if o is None:
            continue
        new = after[name]
        repaired += 1
        p = placer.place(new)
        if not check(p is not None, "fixContigEnds %s: %s no longer aligns to the genome" % (label, name)):
            continue
        added = p["length"] - o["length"]
        added_total += added
        # a difference the reads under it share is theirs (a sequencing
        # error at a poor read end copied faithfully), not the repair's
        oursBefore = not_in_reads(old, o, args.genome_bases, args.qualities)
        oursAfter = not_in_reads(new, p, args.genome_bases, args.qualities)
        # differences where the reads are split evenly, or favour another
        # base: a repair that writes such a base should have been refused
        splitBefore = not_in_reads(old, o, args.genome_bases, args.qualities, strictly=True)
        splitAfter = not_in_reads(new, p, args.genome_bases, args.qualities, strictly=True)
        say("  %-10s %6d %6d %6d   %7d %-8d %7d %-8d %7d %-8d %5d %d"
            % (name, o["length"], p["length"], added, o["diffs"], p["diffs"], o["unaligned"], p["unaligned"],
               len(oursBefore), len(oursAfter), len(splitBefore), len(splitAfter)))
        # the repair may not make the contig differ from the genome more
        # than its reads do
        check(len(oursAfter) <= len(oursBefore),
              "fixContigEnds %s: %s differs more from the genome after its repair than its reads do: %d->%d "
              "columns, %d->%d unaligned; not the reads' bases: %s -> %s"
              % (label, name, o["diffs"], p["diffs"], o["unaligned"], p["unaligned"], oursBefore, oursAfter))
        check(len(splitAfter) <= len(splitBefore),
              "fixContigEnds %s: %s after its repair differs from the genome where its reads do not clearly "
              "favour its base: %s -> %s" % (label, name, splitBefore, splitAfter))
        check(added >= 0 or p["diffs"] < o["diffs"],
              "fixContigEnds %s: %s was shortened by %d bases without becoming better" % (label, name, -added))
    refused = re.findall(r"^(?:cannot use miniassembly|refusing).*$", log, re.M)
    reasons = [("no mini assembly", r"had 0 contigs|did not contain any contig"),
               ("bases its reads do not favour", r"refusing the repair"),
               ("alignment too poor", r"alignment score|alignment failed")]
    counts = [(text, sum(1 for line in refused if re.search(pattern, line))) for text, pattern in reasons]
    counts.append(("other", len(refused) - sum(n for _, n in counts)))
    # a repair refused for its reads names the first column the reads do not
    # hold: its new base must not weigh strictly more than every other (and,
    # counted without qualities, have 2 reads or more)
    for line in refused:
        m = re.search(r"would become (no base|[a-z]), reads(.*)\), so the consensus", line)
        if not m:
            continue
        new = "*" if m.group(1) == "no base" else m.group(1)
        votes = {b: (int(q) if q else int(n), int(n))
                 for b, n, q in re.findall(r" ([acgtn*]) (\d+)(?: of quality (\d+))?", m.group(2))}
        weight, reads = votes.get(new, (0, 0))
        held = reads >= (2 if nophd else 1) and all(weight > w for b, (w, _) in votes.items() if b != new)
        check(not held, "fixContigEnds %s: a repair was refused though its reads favour the change: %s"
              % (label, line))
    say("  %d contigs changed, %d added bases, %d refusals logged (%s)"
        % (repaired, added_total, len(refused), ", ".join("%d %s" % (n, text) for text, n in counts if n)))
    reads_before = sorted(r for c in before.values() for r in c["reads"])
    reads_after = sorted(r for c in after.values() for r in c["reads"])
    check(reads_before == reads_after, "fixContigEnds %s: reads lost or doubled" % label)


# ---------------------------------------------------------------- 2. joins

def check_make_joins(args, placer, ace, before, placed):
    edit = make_project(args, "joins")
    fasta = os.path.join(edit, "contigs.fa")
    with open(fasta, "w") as out:
        for name, c in before.items():
            out.write(">%s\n%s\n" % (name, c["unpadded"]))
    t = subprocess.run([args.trindle, fasta, "-minmatch", "20", "-minscore", "40", "-masklevel", "101"],
                       capture_output=True, text=True)
    check(t.returncode == 0, "trindle failed: " + t.stderr)
    wanted = {frozenset(p) for p in neighbours(placed)}
    best = {}
    for line in t.stdout.splitlines():
        w = line.split()
        if not w or w[0] != "ALIGNMENT":
            continue
        score, subs = int(w[1]), float(w[2]) + float(w[3]) + float(w[4])
        q, qs, qe, qafter = w[5], int(w[6]), int(w[7]), int(w[8].strip("()"))
        if w[9] == "C":
            s, sbefore, ss, se = w[10], int(w[11].strip("()")), int(w[12]), int(w[13])
            comp = "C"
        else:
            s, ss, se = w[9], int(w[10]), int(w[11])
            comp = "U"
        if frozenset((q, s)) not in wanted or q == s:
            continue
        # an overlap of facing ends: one contig's alignment reaches its end
        qlen, slen = len(before[q]["unpadded"]), len(before[s]["unpadded"])
        endQ = "right" if qafter < 30 else ("left" if qs < 30 else None)
        lo, hi = min(ss, se), max(ss, se)
        endS = "left" if lo < 30 else ("right" if slen - hi < 30 else None)
        if endQ is None or endS is None:
            continue
        key = frozenset((q, s))
        if key not in best or score > best[key][0]:
            pos2 = (se, ss) if comp == "C" else (ss, se)
            best[key] = (score, "ALIGNMENT do %d %.2f %s %s %d %d %s %s %d %d %s" % (
                score, 100 - subs, q, endQ, qs, qe, s, endS, pos2[0], pos2[1], comp), q, s)
    matches = os.path.join(edit, "joins.txt")
    with open(matches, "w") as out:
        out.write("printPotentialJoins {\n")
        for score, line, q, s in sorted(best.values(), key=lambda x: x[1]):
            out.write(line + "\n")
        out.write("} printPotentialJoins\n")
    r = run_sorvel(args, edit, ["-makeJoins", "joins.txt", "-ace", ace, "-newAceFileName", "joined.ace"])
    check(r.returncode == 0, "makeJoins: status %d: %s" % (r.returncode, r.stderr[-800:]))
    written = sorted(f for f in os.listdir(edit) if f.startswith("joined.ace"))
    if not check(len(written) == 1, "makeJoins wrote %s" % written):
        return
    after = read_ace(os.path.join(edit, written[0]))
    names_after = {c["name"] for c in after}
    say("makeJoins: %d matches of neighbours offered (of %d gaps), %d contigs before, %d after"
        % (len(best), len(wanted), len(before), len(after)))
    joined_names = set()
    for c in after:
        old = before.get(c["name"])
        joins = [tg for tg in c["tags"] if tg[0] == "join"]
        if old is not None and not joins:
            check(c["unpadded"] == old["unpadded"],
                  "makeJoins: %s was not joined but was saved %s" % (
                      c["name"], "complemented" if c["unpadded"] == revcomp(old["unpadded"]) else "changed"))
            continue
        for tag in joins:
            joined_names.add(c["name"])
            mid = c["unpaddedOf"][min(tag[1], len(c["unpaddedOf"])) - 1]
            lo, hi = max(1, mid - 200), min(len(c["unpadded"]), mid + 199)
            piece = c["unpadded"][lo - 1:hi]
            w = placer.window_of(c)
            if w is None:
                continue
            forward, glo, ghi = w
            res = placer.water(piece if forward else revcomp(piece), glo - 1000, ghi + 1000)
            if check(res is not None, "makeJoins: the join of %s aligns nowhere" % c["name"]):
                ident, cols = res[0], res[1]
                say("  join in %s at %d: identity %d/%d over %d bases around the join" % (c["name"], mid, ident,
                                                                                         cols, len(piece)))
                check(cols >= len(piece) - 20 and ident >= cols - 4,
                      "makeJoins: join in %s is %d/%d identical to the genome" % (c["name"], ident, cols))
    # the log names the contigs of a skipped match as the matches file does
    log = output_file(edit, r.stderr) + r.stdout
    file_pairs = [(q, s) for _, _, q, s in best.values()]
    for m in re.finditer(r"^skipping the match of (\S+) and (\S+):", log, re.M):
        check((m.group(1), m.group(2)) in file_pairs,
              "makeJoins: log names the skipped match %s and %s, the file %s" % (m.group(1), m.group(2),
                                                                                [p for p in file_pairs if
                                                                                 set(p) == set(m.groups())]))
    skipped = re.findall(r"^skipping the match of .*$", log, re.M)
    say("  %d joins made, %d matches skipped%s" % (len(before) - len(after), len(skipped),
                                                   "".join("\n    " + s for s in skipped)))


# ---------------------------------------------------------------- 3. PCR

def check_pcr(args, ace, before, placed):
    edit = make_project(args, "pcr")
    lines, truths = [], {}
    for n, (left, right) in enumerate(neighbours(placed)):
        endA, endB, gap = facing(placed, left, right)
        if endA == endB:
            continue  # both primers would lie on one strand
        region = {}
        for name, end in ((left, endA), (right, endB)):
            L = len(before[name]["unpadded"])
            region[name] = (max(1, L - 600), max(1, L - 40)) if end == "right" else (40, min(L, 600))
        arrowA = "->" if endA == "right" else "<-"
        arrowB = "->" if endB == "right" else "<-"
        gid = "gap%d" % n
        lines.append("%s %s %d-%d %s %s %d-%d %s smallest" % (gid, left, region[left][0], region[left][1], arrowA,
                                                             right, region[right][0], region[right][1], arrowB))
        truths[gid] = (left, right, gap)
    open(os.path.join(edit, "regions.txt"), "w").write("\n".join(lines) + "\n")
    r = run_sorvel(args, edit, ["-autoPCRAmplify", "regions.txt", "-ace", ace])
    check(r.returncode == 0, "autoPCRAmplify: status %d: %s" % (r.returncode, r.stderr[-800:]))
    fof = os.path.join(edit, "autoPCRAmplify.fof")
    if not check(os.path.exists(fof), "autoPCRAmplify wrote no autoPCRAmplify.fof"):
        return
    out = open(os.path.join(edit, open(fof).readline().strip())).read()
    say("autoPCRAmplify: %d gaps a primer pair can span" % len(lines))
    say("  %-6s %-22s %9s %10s %10s" % ("id", "contigs", "reported", "true gap", "primersearch"))
    for m in re.finditer(r"PRIMER_PAIR \{\nid: (\S+) product_size: (-?\d+)( plus the gap)?\n(\S+) temp: \d+ (\d+)-(\d+) "
                         r"in (\S+)\n(\S+) temp: \d+ (\d+)-(\d+) in (\S+)\n\}", out):
        gid, size, plus = m.group(1), int(m.group(2)), m.group(3)
        left, right, gap = truths[gid]
        check(size >= 0, "autoPCRAmplify: %s reports product_size %d" % (gid, size))
        two = m.group(7) != m.group(11)
        check(not two or plus, "autoPCRAmplify: %s spans two contigs but does not say plus the gap" % gid)
        primers = os.path.join(edit, gid + ".primers")
        open(primers, "w").write("%s %s %s\n" % (gid, m.group(4), m.group(8)))
        ps = subprocess.run(["primersearch", "-seqall", args.genome, "-infile", primers, "-mismatchpercent", "20",
                             "-outfile", "stdout", "-auto"], capture_output=True, text=True).stdout
        lengths = [int(x) for x in re.findall(r"Amplimer length: (\d+) bp", ps)]
        expected = size + gap if two else size
        say("  %-6s %-22s %9s %10d %10s" % (gid, left + "/" + right, "%d%s" % (size, "+gap" if plus else ""), gap,
                                            ",".join(map(str, lengths)) or "none"))
        if expected <= 40:
            # the contigs overlap by more than the product: the primers
            # pass each other on the genome; a far longer "product" comes from
            # sites elsewhere that primersearch's mismatches allow
            near = [x for x in lengths if x <= size + 1000]
            check(not near, "autoPCRAmplify: %s gives a product %s on the genome where none can be" % (gid, near))
        elif check(lengths, "autoPCRAmplify: %s primers give no product on the genome" % gid):
            # primers with consensus errors are searched with mismatches, so
            # a repeat may give more products: the one nearest counts
            nearest = min(lengths, key=lambda x: abs(x - expected))
            check(abs(nearest - expected) <= 10,
                  "autoPCRAmplify: %s true product %d, reported %d %s(bases in the contigs plus the true gap %d)"
                  % (gid, nearest, size, "plus the gap " if plus else "", gap))


# ---------------------------------------------------------------- 4. gaps

def library_size(lib):
    """The insert size a library's name declares (lib3k: 3000)."""
    return int(re.sub(r"\D", "", lib) or "3") * (1000 if lib.endswith("k") else 1)


def gap_by_formula(before, placed, truth, key):
    """What the gap estimate should be from the true places: for each
    template with a read in each of the two contigs, each read pointing out
    of the facing end, its library's insert size less the genome bases from
    the read's insert start to that end of its contig, averaged (truncated
    like the estimate); also the same with each template's true insert size,
    which is the true gap where the reads lie where the contigs say; the
    number of templates and their libraries' mean size. None when no
    template links the two ends."""
    (endA, a), (endB, b) = sorted(key, key=lambda x: x[1])
    edges = {}
    for end, c in ((endA, a), (endB, b)):
        p = placed[c]
        right = (end == "right") == p["forward"]  # the end is the contig's right one on the genome
        edges[c] = (right, p["end"] if right else p["start"])
    reads = {}
    for c in (a, b):
        for read in before[c]["reads"]:
            t = truth.get(read)
            if t:
                reads.setdefault(t[0], {}).setdefault(c, []).append(t)
    by_lib, by_insert, sizes = [], [], []
    for template, where in reads.items():
        if len(where) != 2:
            continue
        terms, ok = [], True
        for c, ts in where.items():
            right, edge = edges[c]
            t = ts[0]
            if (t[2] == "+") != right:
                ok = False  # pointing away from the facing end
            start = t[3] if t[2] == "+" else t[4]
            terms.append(abs(edge - start) + 1)
        if not ok:
            continue
        ts = [t for v in where.values() for t in v]
        insert = max(t[4] for t in ts) - min(t[3] for t in ts) + 1
        sizes.append(library_size(ts[0][1]))
        by_lib.append(sizes[-1] - sum(terms))
        by_insert.append(insert - sum(terms))
    if not by_lib:
        return None
    mean = lambda xs: int(sum(xs) / len(xs))
    return mean(by_lib), mean(by_insert), len(by_lib), mean(sizes)


def check_pelorun(args, ace, before, placed, truth):
    edit = make_project(args, "pelorun")
    libs = {}
    for read, t in truth.items():
        libs.setdefault(t[1], []).append(t)
    with open(os.path.join(edit, "librariesInfo.txt"), "w") as out:
        for lib in sorted(libs):
            size = library_size(lib)
            out.write("LIB{\nname: %s\navgInsertSize: %d\nmaxInsertSize: %d\nstranded: double\ncost: 500.0\n}\n\n"
                      % (lib, size, size * 4 // 3))
    ball = os.path.join(os.path.dirname(edit), "phdball_dir", "phd.ball.1")
    text = open(ball).read()

    def add_item(m):
        t = truth.get(m.group(1))
        if t is None:
            return m.group(0)
        return m.group(0) + "\nWR{\ntemplate sorvel 130828:090507\nname: %s\nlib: %s\n}\n" % (t[0], t[1])

    open(ball, "w").write(re.sub(r"BEGIN_SEQUENCE (\S+) \d+\n(?:.*\n)*?END_SEQUENCE", add_item, text))
    r = run_sorvel(args, edit, ["-pelorun", "-ace", ace])
    check(r.returncode == 0, "pelorun: status %d: %s" % (r.returncode, r.stderr[-800:]))
    # without the phd ball the reads have no template items, so no library
    check("could not open PHD file" not in r.stdout + r.stderr,
          "pelorun: the reads' phd entries were not found (does the ace file name its phd ball in a WA item?)")
    fof = os.path.join(edit, "pelorun.fof")
    if not check(os.path.exists(fof), "pelorun wrote no pelorun.fof"):
        return
    out = open(os.path.join(edit, open(fof).readline().strip())).read()
    truths, adjacent = {}, set()
    for left, right in neighbours(placed):
        endA, endB, gap = facing(placed, left, right)
        adjacent.add(frozenset(((endA, left), (endB, right))))
    # the true gap between any two facing contig ends
    for a in placed:
        for b in placed:
            if a != b and placed[a]["start"] <= placed[b]["start"]:
                endA, endB, gap = facing(placed, a, b)
                truths[frozenset(((endA, a), (endB, b)))] = gap
    found = {}
    for m in re.finditer(r"^(Left|Right) end of (\S+) has (\d+) fwd/rev pairs connecting it to\n(Left|Right) end of (\S+) "
                         r"with gap size (-?\d+) ", out, re.M):
        key = frozenset(((m.group(1).lower(), m.group(2)), (m.group(4).lower(), m.group(5))))
        found.setdefault(key, []).append(int(m.group(6)))
    say("pelorun: %d gaps between neighbours on the genome, %d contig-end pairs reported" % (len(adjacent),
                                                                                               len(found)))
    say("  %-36s %10s %8s %12s %8s %8s %8s %9s" % ("contig ends", "", "true gap", "estimated", "off by", "formula",
                                                   "inserts", "templates"))
    offs, wrong_sign, facing_ends, next_to = [], 0, 0, 0
    for key, sizes in sorted(found.items(), key=lambda kv: sorted(kv[0])):
        name = " / ".join("%s %s" % (c, e) for e, c in sorted(key, key=lambda x: x[1]))
        if key not in truths:
            say("  %-36s %10s %8s %12s" % (name, "not facing", "-", ",".join(map(str, sizes))))
            continue
        facing_ends += 1
        next_to += key in adjacent
        true = truths[key]
        off = max(abs(s - true) for s in sizes)
        offs.append(off)
        wrong_sign += any((s < 0) != (true < 0) and abs(true) > 20 for s in sizes)
        # the formula on the true places, with the libraries' sizes and with
        # the templates' true sizes
        formula = gap_by_formula(before, placed, truth, key)
        say("  %-36s %10s %8d %12s %8d %8s %8s %9s" % (name, "neighbours" if key in adjacent else "facing", true,
                                                     ",".join(map(str, sizes)), off,
                                                     *(map(str, formula[:3]) if formula else ("-", "-", "0"))))
        # the estimate uses the insert sizes measured on the pairs inside
        # contigs and only some of the templates, so it may stray from the
        # formula by some of a library's spread, but not by whole reads
        if formula:
            slack = 300 + formula[3] // 20
            check(all(abs(s - formula[0]) <= slack for s in sizes),
                  "pelorun: gap %s estimated %s, the formula on the true places gives %d (%d templates)"
                  % (name, ",".join(map(str, sizes)), formula[0], formula[2]))
    say("  %d reported pairs face each other on the genome (%d of them neighbours); estimates off by %s bases "
        "(median %s); %d with the wrong sign"
        % (facing_ends, next_to, "%d-%d" % (min(offs), max(offs)) if offs else "-",
           sorted(offs)[len(offs) // 2] if offs else "-", wrong_sign))
    check(next_to > 0, "pelorun found no true neighbour across a gap")


# ---------------------------------------------------------------- 5. adding reads

def load_simulator(source):
    path = os.path.join(source, "tools", "simulate-reads", "simulate_sanger_project.py")
    spec = importlib.util.spec_from_file_location("simulate_sanger_project", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def simulate_added_reads(sim, genome, placed, count, seed):
    """Further Sanger reads like the project's: name -> (true strand, bases,
    qualities, true genome position of each base). Reads from random places
    of the genome, one inside each of the two widest gaps between contigs
    (if a read fits), and two of DNA that is not in the genome (true strand
    and places None)."""
    rng = random.Random(seed)
    places = []
    for n in range(count):
        length = rng.randint(600, 900)
        places.append(("added%04d" % n, rng.randint(0, len(genome) - length), length))
    gaps = sorted((facing(placed, a, b)[2], placed[a]["end"]) for a, b in neighbours(placed))
    for n, (gap, end) in enumerate(g for g in gaps[::-1][:2] if g[0] >= 700):
        places.append(("ingap%d" % n, end + (gap - 600) // 2, 600))
    reads = {}
    for name, lo, length in places:
        strand = "+" if rng.random() < 0.5 else "-"
        true = genome[lo:lo + length] if strand == "+" else revcomp(genome[lo:lo + length])
        q = sim.qualities(rng, length, rng.random() < 0.05)
        bases, quals, where = sim.sequence_read(rng, true, q)
        reads[name] = (strand, bases, quals, [lo + p + 1 if strand == "+" else lo + length - p for p in where])
    for n in range(2):
        foreign = "".join(rng.choice("ACGT") for _ in range(700))
        bases, quals, where = sim.sequence_read(rng, foreign, sim.qualities(rng, 700, False))
        reads["foreign%d" % n] = (None, bases, quals, None)
    return reads


def contig_covering(placed, lo, hi):
    """The placed contig that covers most of genome lo..hi, and how many of
    those bases it covers."""
    best, most = None, 0
    for name, p in placed.items():
        n = min(hi, p["end"]) - max(lo, p["start"]) + 1
        if n > most:
            best, most = name, n
    return best, most


def target_of(placed, name, lo, hi):
    """The contig's unpadded stretch that holds genome lo..hi, widened by
    40 bases on each side (the mode fits a stretch that runs off the
    contig to it)."""
    p = placed[name]
    if "unpaddedOfGenome" not in p:
        p["unpaddedOfGenome"] = {g: (o if p["forward"] else p["length"] - o + 1) for o, g in p["columns"].items()}
    us = [p["unpaddedOfGenome"][g] for g in range(lo, hi + 1) if g in p["unpaddedOfGenome"]]
    return (min(us) - 40, max(us) + 40) if us else None


def place_of_added_read(contig, place, rd, comp, start, where):
    """Where the ace puts the read's aligned bases against where they came
    from: (strand on the genome, signed offsets of the aligned bases from
    their true places, aligned bases off the contig's genome alignment)."""
    seq, a1, a2 = rd
    n = len(seq) - seq.count("*")
    k, offsets, outside = 0, [], 0
    for j, ch in enumerate(seq, 1):
        if ch == "*":
            continue
        k += 1
        col = start + j - 1
        if j < a1 or j > a2 or col < 1 or col > len(contig["cons"]) or contig["cons"][col - 1] == "*":
            continue
        g = Placer.genome_of(place, contig["unpaddedOf"][col - 1])
        if g is None:
            outside += 1
            continue
        offsets.append(g - where[(k if comp == "U" else n - k + 1) - 1])
    strand = "+" if (comp == "U") == place["forward"] else "-"
    return strand, offsets, outside


def check_add_reads(args, ace, before, placed, genome):
    edit = make_project(args, "addreads")
    sim = load_simulator(args.source)
    reads = simulate_added_reads(sim, genome, placed, args.add_reads or max(30, len(genome) // 1000), args.seed)
    ball = os.path.join(os.path.dirname(edit), "phdball_dir", "added.ball")
    with open(ball, "w") as f:
        for name, (strand, bases, quals, where) in reads.items():
            sim.write_phd_entry(f, name, bases, quals)
    # every fourth read that lies inside a contig is aimed at its stretch of
    # that contig; the others are aligned against the whole assembly
    targets = {}
    for n, (name, (strand, bases, quals, where)) in enumerate(reads.items()):
        if where is None:
            continue
        lo, hi = min(where), max(where)
        contig, covered = contig_covering(placed, lo, hi)
        if n % 4 == 1 and contig is not None and covered == hi - lo + 1:
            t = target_of(placed, contig, lo, hi)
            if t:
                targets[name] = (contig,) + t
    # the first two aimed at one contig share a stretch, which makes them
    # one region
    by_contig = {}
    for name, t in targets.items():
        by_contig.setdefault(t[0], []).append(name)
    for names in by_contig.values():
        if len(names) >= 2:
            a, b = targets[names[0]], targets[names[1]]
            targets[names[0]] = targets[names[1]] = (a[0], min(a[1], b[1]), max(a[2], b[2]))
    with open(os.path.join(edit, "added.txt"), "w") as f:
        for name in reads:
            f.write(" ".join([name] + [str(x) for x in targets.get(name, ())]) + "\n")
    r = run_sorvel(args, edit, ["-addNewReadsFromPhdBall", "-readsList", "added.txt", "-phdBall",
                                "../phdball_dir/added.ball", "-ace", ace, "-newAceFileName", "added.ace"])
    say("addNewReadsFromPhdBall: %d simulated reads (%d aimed at %d stretches of contigs), status %d"
        % (len(reads), len(targets), len(set(targets.values())), r.returncode))
    if not check(r.returncode == 0, "addNewReadsFromPhdBall: status %d: %s" % (r.returncode, r.stderr[-800:])):
        return
    written = sorted(f for f in os.listdir(edit) if f.startswith("added.ace"))
    if not check(len(written) == 1, "addNewReadsFromPhdBall wrote %s" % written):
        return
    log = open(os.path.join(edit, open(os.path.join(edit, "auto.fof")).readline().strip())).read()
    # the report of each region: the reads it could not enter and the reads
    # it added with their contigs
    left_out, reported, state = set(), {}, None
    for line in log.splitlines():
        w = line.split()
        if line.startswith("Region: "):
            state = None
        elif re.match(r"The following \d+ reads could not be entered:|No reads could be entered at all:", line):
            state = "out"
        elif re.match(r"The following \d+ +read\(s\) were added:", line):
            state = "in"
        elif not w:
            state = None if state == "out" else state
        elif state == "out":
            left_out.add(w[0])
        elif state == "in" and len(w) == 4 and re.match(r"-?\d+$", w[2]):
            reported[w[0]] = w[1]
    # a stretch that runs off its contig is cut to it, and its region's
    # report says so
    cut = 0
    for contig, start, end in set(targets.values()):
        length = len(before[contig]["unpadded"])
        cut += start < 1 or end > length
        check("Region: %s %d-%d\n" % (contig, max(1, start), min(length, end)) in log,
              "addNewReadsFromPhdBall: no report of the region %s %d-%d (fitted to the contig)"
              % (contig, start, end))
    after = read_ace(os.path.join(edit, written[0]))
    contig_of = {rn: c for c in after for rn in c["reads"]}
    for c in after:
        old = before.get(c["name"])
        check(old is not None and c["unpadded"] == old["unpadded"],
              "addNewReadsFromPhdBall: contig %s %s" % (c["name"], "is new" if old is None else "changed its bases"))
    for old in before.values():
        for rn in old["reads"]:
            check(rn in contig_of and contig_of[rn]["name"] == old["name"],
                  "addNewReadsFromPhdBall: read %s of %s moved or lost" % (rn, old["name"]))
    added, right, medians, worst, hanging, in_target, misplaced = 0, 0, [], [], 0, 0, []
    aligned_bases, far_bases = 0, {}
    for name, (strand, bases, quals, where) in reads.items():
        c = contig_of.get(name)
        if c is None:
            continue
        added += 1
        if not check(where is not None, "addNewReadsFromPhdBall: %s, DNA not in the genome, was put into %s"
                     % (name, c["name"])):
            continue
        check(reported.get(name) == c["name"], "addNewReadsFromPhdBall: %s is in %s but its report says %s"
              % (name, c["name"], reported.get(name, "nothing")))
        check(name not in left_out, "addNewReadsFromPhdBall: %s was added but its report says it was not" % name)
        place = placed.get(c["name"])
        if not check(place is not None, "addNewReadsFromPhdBall: %s went into %s, which lies nowhere on the genome"
                     % (name, c["name"])):
            continue
        comp, start = c["reads"][name]
        got, offsets, outside = place_of_added_read(c, place, c["rd"][name], comp, start, where)
        offs = sorted(abs(x) for x in offsets)
        med = offs[len(offs) // 2] if offs else None
        # most aligned bases on their very base of the genome: a read a base
        # off is misplaced; a few bases may sit elsewhere in a run of one
        # base or where the contig differs from the genome
        ok = (got == strand and med == 0 and outside <= 10
              and sum(1 for x in offs if x > 3) <= len(offs) // 10)
        if name in targets:
            t = targets[name]
            in_target += c["name"] == t[0]
            ok = ok and c["name"] == t[0]
        aligned = c["rd"][name][2] - c["rd"][name][1] + 1
        hanging += aligned < len(c["rd"][name][0]) - 60
        aligned_bases += len(offs)
        far = sum(1 for x in offs if x > 3)
        if far:
            far_bases[c["name"]] = far_bases.get(c["name"], 0) + far
        if ok:
            right += 1
            medians.append(med)
            worst.append(offs[-1])
        else:
            misplaced.append("%s (true %s %d-%d) in %s on strand %s, aligned bases off by %s (median), %d of them "
                             "not on the contig's stretch of genome" % (name, strand, min(where), max(where),
                                                                         c["name"], got, med, outside))
        check(ok, "addNewReadsFromPhdBall: %s placed wrongly: %s" % (name, misplaced[-1] if misplaced else ""))
    say("  %d added (%d of %d aimed reads in their contig, %d of the stretches cut to their contig; %d reads hanging over "
        "a contig end); %d placed right: on the true strand, in a contig that holds their true place, aligned bases "
        "off by %s (median per read), at most %s" % (added, in_target, len(targets), cut, hanging, right,
                        "%d-%d" % (min(medians), max(medians)) if medians else "-", max(worst) if worst else "-"))
    say("  %d of their %d aligned bases more than 3 bases from their true place%s"
        % (sum(far_bases.values()), aligned_bases, "".join(
            "; %d in %s (%d columns differ from the genome)" % (n, name, placed[name]["diffs"])
            for name, n in sorted(far_bases.items()))))
    for m in misplaced:
        say("    misplaced: " + m)
    out = [name for name in reads if name not in contig_of]
    say("  %d left out, %d of them named in the report:" % (len(out), sum(1 for n in out if n in left_out)))
    for name in out:
        strand, bases, quals, where = reads[name]
        if where is None:
            contig, covered, why = None, 0, "not from the genome"
        else:
            lo, hi = min(where), max(where)
            contig, covered = contig_covering(placed, lo, hi)
            why = ("its true place %d-%d lies in a gap" % (lo, hi) if covered <= 0 else
                   "only %d of its bases (%d-%d) lie on %s" % (covered, lo, hi, contig))
        say("    %s: %s%s" % (name, why, "" if name in left_out else "; NOT NAMED in the report"))
        check(name in left_out, "addNewReadsFromPhdBall: %s was left out without a word" % name)
        # a read a contig holds over most of its length has no reason to be left out
        check(covered < 200, "addNewReadsFromPhdBall: %s was left out although %s holds %d of its bases"
              % (name, contig, covered))


# ---------------------------------------------------------------- main

def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("sorvel")
    p.add_argument("trindle")
    p.add_argument("source")
    p.add_argument("project")
    p.add_argument("genome")
    p.add_argument("work")
    p.add_argument("--report")
    p.add_argument("--skip", default="")
    p.add_argument("--ends", default="", help="repair only both ends of these contigs (comma-separated)")
    p.add_argument("--add-reads", type=int, default=0,
                   help="reads to simulate and add (default one per 1000 genome bases, at least 30)")
    p.add_argument("--seed", type=int, default=11, help="seed of the simulated reads to add")
    args = p.parse_args()
    for tool in ("water", "primersearch", "mira"):
        if shutil.which(tool) is None:
            print("%s is not installed" % tool)
            return 77
    args.work = os.path.abspath(args.work)
    args.sorvel = os.path.abspath(args.sorvel)
    args.trindle = os.path.abspath(args.trindle)
    args.project = os.path.abspath(args.project)
    args.source = os.path.abspath(args.source)
    args.genome = os.path.abspath(args.genome)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    skip = set(args.skip.split(","))
    genome = list(read_fasta(args.genome).values())[0]
    args.genome_bases = genome
    args.qualities = read_phd_qualities(args.project)
    truth = {}
    for line in open(os.path.join(args.project, "truth.tsv")):
        read, template, lib, strand, start, end = line.split()
        truth[read] = (template, lib, strand, int(start), int(end))
    edit = os.path.join(args.project, "edit_dir")
    ace = sorted(f for f in os.listdir(edit) if ".ace" in f)[0]
    placer = Placer(genome, truth, args.work)
    before = {c["name"]: c for c in read_ace(os.path.join(edit, ace))}
    # both repairs go on side by side, and while the assembly is placed on
    # the genome: they wait on the assembler for most of their time
    repairs = [start_fix_contig_ends(args, ace, nophd) for nophd in (False, True)] if "fix" not in skip else []
    placed = {}
    if not {"joins", "pcr", "pelorun", "add"} <= skip:
        for name, c in before.items():
            if place_of(placer, c) is not None and len(c["reads"]) > 1:
                placed[name] = c["place"]
        say("assembly: %d contigs (%d of more than one read), %d reads, genome %d bases; differences from the genome %d"
            % (len(before), len(placed), sum(len(c["reads"]) for c in before.values()), len(genome),
               sum(p["diffs"] for p in placed.values())))
    else:
        # only the contig-end repair: a contig is placed when its repair
        # changed it, which spares aligning the whole assembly
        say("assembly: %d contigs, %d reads, genome %d bases"
            % (len(before), sum(len(c["reads"]) for c in before.values()), len(genome)))
    for started in repairs:
        check_fix_contig_ends(args, placer, before, started)
    if "joins" not in skip:
        check_make_joins(args, placer, ace, before, placed)
    if "pcr" not in skip:
        check_pcr(args, ace, before, placed)
    if "pelorun" not in skip:
        check_pelorun(args, ace, before, placed, truth)
    if "add" not in skip:
        check_add_reads(args, ace, before, placed, genome)
    if args.report:
        open(args.report, "w").write("\n".join(report) + "\n")
    if failures:
        print("\nFAILURES:\n" + "\n".join(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
