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
   gap columns, and bases that align nowhere) before and after. A repair
   must not make a contig differ from the genome more than it did.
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
   estimate is only as good as the mates across the gap).

A summary of the figures goes to standard output (and to --report).

usage: checkFinishingAgainstGenome.py SORVEL TRINDLE SOURCE_DIR PROJECT GENOME WORKDIR [--report FILE]
           [--skip fix,joins,pcr,pelorun] [--ends CONTIG,CONTIG...]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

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
        for line in out.splitlines():
            w = line.split()
            if len(w) == 4 and w[0] in pos and w[1].isdigit() and w[3].isdigit():
                pos[w[0]] += [int(w[1]), int(w[3])]
        if not pos["s"]:
            return None
        return (int(m.group(1)), int(m.group(2)), min(pos["s"]), max(pos["s"]), lo - 1 + min(pos["g"]),
                lo - 1 + max(pos["g"]))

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
        ident, cols, s1, s2, g1, g2 = r
        return {"forward": forward, "start": g1, "end": g2, "diffs": cols - ident, "unaligned": len(s) - (s2 - s1 + 1),
                "length": len(s), "identity": (ident, cols)}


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

def check_fix_contig_ends(args, placer, ace, before, nophd):
    label = "-nophd" if nophd else "phd"
    edit = make_project(args, "fix_" + ("nophd" if nophd else "phd"))
    words = ["-fixContigEnds", "-ace", ace] + (["-nophd"] if nophd else [])
    if args.ends:
        open(os.path.join(edit, "ends.txt"), "w").write(
            "".join("%s left\n%s right\n" % (c, c) for c in args.ends.split(",")))
        words += ["-contigEndsFOF", "ends.txt"]
    r = run_sorvel(args, edit, words)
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
    say("  %-10s %6s %6s %6s   %-16s %-16s" % ("contig", "before", "after", "added", "diffs before/after",
                                                  "unaligned b/a"))
    repaired = 0
    for name, old in before.items():
        if name not in after or old["place"] is None:
            continue
        new = after[name]
        if new["unpadded"] == old["unpadded"]:
            continue
        repaired += 1
        p = placer.place(new)
        o = old["place"]
        if not check(p is not None, "fixContigEnds %s: %s no longer aligns to the genome" % (label, name)):
            continue
        added = p["length"] - o["length"]
        say("  %-10s %6d %6d %6d   %7d %-8d %7d %-8d" % (name, o["length"], p["length"], added, o["diffs"],
                                                        p["diffs"], o["unaligned"], p["unaligned"]))
        # the repair may not make the contig worse against the genome
        check(p["diffs"] <= o["diffs"] and p["unaligned"] <= o["unaligned"],
              "fixContigEnds %s: %s differs more from the genome after its repair: %d->%d columns, %d->%d "
              "unaligned" % (label, name, o["diffs"], p["diffs"], o["unaligned"], p["unaligned"]))
        check(added >= 0 or p["diffs"] < o["diffs"],
              "fixContigEnds %s: %s was shortened by %d bases without becoming better" % (label, name, -added))
    refused = len(re.findall(r"^cannot use miniassembly|^refusing", log, re.M))
    say("  %d contigs changed, %d refusals logged" % (repaired, refused))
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
            # pass each other on the genome
            check(not lengths, "autoPCRAmplify: %s gives a product %s on the genome where none can be" % (gid, lengths))
        elif check(lengths, "autoPCRAmplify: %s primers give no product on the genome" % gid):
            # primers with consensus errors are searched with mismatches, so
            # a repeat may give more products: the one nearest counts
            nearest = min(lengths, key=lambda x: abs(x - expected))
            check(abs(nearest - expected) <= 10,
                  "autoPCRAmplify: %s true product %d, reported %d %s(bases in the contigs plus the true gap %d)"
                  % (gid, nearest, size, "plus the gap " if plus else "", gap))


# ---------------------------------------------------------------- 4. gaps

def check_pelorun(args, ace, before, placed, truth):
    edit = make_project(args, "pelorun")
    libs = {}
    for read, t in truth.items():
        libs.setdefault(t[1], []).append(t)
    with open(os.path.join(edit, "librariesInfo.txt"), "w") as out:
        for lib in sorted(libs):
            size = int(re.sub(r"\D", "", lib) or "3") * (1000 if lib.endswith("k") else 1)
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
    say("  %-36s %10s %8s %12s %8s" % ("contig ends", "", "true gap", "estimated", "off by"))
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
        wrong_sign += sum(1 for s in sizes if (s < 0) != (true < 0) and abs(true) > 20)
        say("  %-36s %10s %8d %12s %8d" % (name, "neighbours" if key in adjacent else "facing", true,
                                           ",".join(map(str, sizes)), off))
    say("  %d reported pairs face each other on the genome (%d of them neighbours); estimates off by %s bases "
        "(median %s); %d with the wrong sign"
        % (facing_ends, next_to, "%d-%d" % (min(offs), max(offs)) if offs else "-",
           sorted(offs)[len(offs) // 2] if offs else "-", wrong_sign))
    check(next_to > 0, "pelorun found no true neighbour across a gap")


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
    truth = {}
    for line in open(os.path.join(args.project, "truth.tsv")):
        read, template, lib, strand, start, end = line.split()
        truth[read] = (template, lib, strand, int(start), int(end))
    edit = os.path.join(args.project, "edit_dir")
    ace = sorted(f for f in os.listdir(edit) if ".ace" in f)[0]
    placer = Placer(genome, truth, args.work)
    before = {c["name"]: c for c in read_ace(os.path.join(edit, ace))}
    placed = {}
    for name, c in before.items():
        c["place"] = placer.place(c)
        if c["place"] is not None and len(c["reads"]) > 1:
            placed[name] = c["place"]
    say("assembly: %d contigs (%d of more than one read), %d reads, genome %d bases; differences from the genome %d"
        % (len(before), len(placed), sum(len(c["reads"]) for c in before.values()), len(genome),
           sum(p["diffs"] for p in placed.values())))
    if "fix" not in skip:
        check_fix_contig_ends(args, placer, ace, before, False)
        check_fix_contig_ends(args, placer, ace, before, True)
    if "joins" not in skip:
        check_make_joins(args, placer, ace, before, placed)
    if "pcr" not in skip:
        check_pcr(args, ace, before, placed)
    if "pelorun" not in skip:
        check_pelorun(args, ace, before, placed, truth)
    if args.report:
        open(args.report, "w").write("\n".join(report) + "\n")
    if failures:
        print("\nFAILURES:\n" + "\n".join(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
