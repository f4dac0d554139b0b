#!/usr/bin/python3
"""-tarvex2PhdBall and -tarvex2Ace on mapper output made by the stand-in generator from real
alignments: read pairs simulated by art_illumina from the reference, mapped
with bwa mem, written as two tarvex output files
(tools/stand-ins/tarvex/make_tarvex_output.py). The pairs each location of
the locations file must take are worked out here from bwa's SAM records
(their places, CIGARs and bases), and the run must write exactly those
reads, as sequenced (the FASTQ records' bases and qualities), with their
template and primer items:
1. one phd ball per location, named after the location's line, listed in
   the FOF in the order in which they got their first read;
2. one phd ball in the phd-ball directory, and the ".new" file of the
   stretches covered, with the greatest depth of each;
3. -tarvex2Ace into an ace file whose contigs are two windows: each mapped
   read of the pairs that cover a window in the contig of the window it
   meets, on bwa's strand, its aligned part starting at bwa's position, and
   the new version of the ace file naming the phd ball it wrote.

usage: check_tarvex2PhdBall.py sorvel generator reference.fa work-directory
"""
import os
import re
import shutil
import subprocess
import sys

from Bio import SeqIO

REACH = 1000


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def span(cigar):
    return sum(int(n) for n, op in re.findall(r"(\d+)([MIDNSHP=X])", cigar) if op in "MDN=X")


def base_at(rec, target):
    """The read's base at a reference position (1-based), "-" when deleted, None when not covered."""
    pos, seq = int(rec[3]), rec[9].upper()
    i, p = 0, pos
    for n, op in re.findall(r"(\d+)([MIDNSHP=X])", rec[5]):
        n = int(n)
        if op in "M=X":
            if p <= target < p + n:
                return seq[i + target - p]
            i += n
            p += n
        elif op in "IS":
            i += n
        elif op in "DN":
            if p <= target < p + n:
                return "-"
            p += n
    return None


AMBIGUITY = {"A": "A", "C": "C", "G": "G", "T": "T", "-": "-", "N": "ACGT-", "R": "AG", "Y": "CT"}


def main():
    sorvel, generator, reference, root = sys.argv[1:5]
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    for d in ("edit_dir", "phdball_dir", "home"):
        os.makedirs(os.path.join(root, d))
    ref = os.path.join(root, "ref.fa")
    shutil.copy(reference, ref)
    chroms = [(r.id, str(r.seq).upper()) for r in SeqIO.parse(ref, "fasta")]
    starts, at = {}, 1
    for name, seq in chroms:
        starts[name] = at
        at += len(seq)
    reference_seq = dict(chroms)
    subprocess.run(["art_illumina", "-ss", "HS25", "-i", ref, "-p", "-l", "100", "-f", "25", "-m", "250", "-s", "20",
                    "-rs", "5", "-na", "-o", os.path.join(root, "sim")], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["bwa", "index", ref], check=True, capture_output=True)
    with open(os.path.join(root, "sim.sam"), "w") as out:
        subprocess.run(["bwa", "mem", "-L", "10000,10000", ref, os.path.join(root, "sim1.fq"),
                        os.path.join(root, "sim2.fq")], check=True, stdout=out, stderr=subprocess.DEVNULL)
    fastq = {}
    for n in ("1", "2"):
        for r in SeqIO.parse(os.path.join(root, "sim%s.fq" % n), "fastq"):
            fastq[r.id] = (str(r.seq), r.letter_annotations["phred_quality"])

    # the SAM records by pair, in file order, split between two tarvex files
    pairs, order = {}, []
    header = []
    for line in open(os.path.join(root, "sim.sam")):
        if line.startswith("@"):
            header.append(line)
            continue
        rec = line.rstrip("\n").split("\t")
        if int(rec[1]) & 0x900:
            continue
        if rec[0] not in pairs:
            pairs[rec[0]] = {}
            order.append(rec[0])
        pairs[rec[0]][2 if int(rec[1]) & 128 else 1] = rec
    halves = [order[: len(order) // 2], order[len(order) // 2:]]
    tarvex_files = []
    for k, names in enumerate(halves):
        sam = os.path.join(root, "half%d.sam" % k)
        with open(sam, "w") as out:
            out.writelines(header)
            for name in names:
                for which in (1, 2):
                    out.write("\t".join(pairs[name][which]) + "\n")
        tarvex = os.path.join(root, "lane%d.tarvex.out" % k)
        subprocess.run([sys.executable, generator, ref, sam, tarvex], check=True)
        tarvex_files.append(tarvex)

    c1000 = reference_seq["chr1"][999]
    locations = ["chr1 200-400", "chr1 700", "chr1 1,000 %s" % c1000, "chr2 100-300", "chr2 1250 1200"]
    with open(os.path.join(root, "edit_dir", "locs.txt"), "w") as f:
        f.write("# windows, positions and a pair of positions\n\n" + "\n".join(locations) + "\n")
    with open(os.path.join(root, "edit_dir", "files.fof"), "w") as f:
        f.write("\n".join(tarvex_files) + "\n")

    # the locations in genomic order: (A, B, type, allele A, allele B, line)
    locs = [
        (starts["chr1"] + 199, starts["chr1"] + 399, "w", "N", "N", "chr1_200-400"),
        (starts["chr1"] + 699, starts["chr1"] + 699, "o", "N", "N", "chr1_700"),
        (starts["chr1"] + 999, starts["chr1"] + 999, "o", c1000, "N", "chr1_1,000_" + c1000),
        (starts["chr2"] + 99, starts["chr2"] + 299, "w", "N", "N", "chr2_100-300"),
        (starts["chr2"] + 1199, starts["chr2"] + 1249, "b", "N", "N", "chr2_1250_1200"),
    ]

    def place(rec):
        if rec is None or int(rec[1]) & 4:
            return 0, 0
        g = starts[rec[2]] + int(rec[3]) - 1
        return g, g + span(rec[5]) - 1

    def allele_ok(rec, genomic_target, allele):
        g, _ = place(rec)
        if g == 0 or not (g <= genomic_target <= g + REACH):
            return False
        b = base_at(rec, int(rec[3]) + genomic_target - g)
        return b is not None and b in AMBIGUITY[allele]

    expected = {loc[5]: [] for loc in locs}
    chosen_by_location = {loc[5]: [] for loc in locs}
    for k, names in enumerate(halves):
        for name in names:
            r1, r2 = pairs[name][1], pairs[name][2]
            (g1, e1), (g2, e2) = place(r1), place(r2)
            mapped = [g for g in (g1, g2) if g]
            if not mapped:
                continue
            key, furthest = min(mapped), max(g + REACH for g in mapped)
            index = 0
            for i, loc in enumerate(locs):
                if loc[0] <= key:
                    index = i
            for loc in locs[index:]:
                a, b, kind, allele_a, allele_b, label = loc
                if a > furthest:
                    break
                if kind == "w":
                    ok = any(g and g <= b and g + REACH >= a and e >= a for g, e in ((g1, e1), (g2, e2)))
                elif kind == "o":
                    ok = allele_ok(r1, a, allele_a) or allele_ok(r2, a, allele_a)
                else:
                    ok = (allele_ok(r1, a, allele_a) or allele_ok(r2, a, allele_a)) and \
                         (allele_ok(r1, b, allele_b) or allele_ok(r2, b, allele_b))
                if ok:
                    stem = "lane%d_%s" % (k, name)
                    expected[label] += [(stem, name + "/1", "univ fwd", g1 == 0), (stem + ".2", name + "/2", "univ rev",
                                                                                   g2 == 0)]
                    chosen_by_location[label].append(((g1, e1), (g2, e2)))
                    break
    if sum(len(v) for v in expected.values()) < 20:
        fail("too few pairs cover the locations to test anything")

    env = dict(os.environ, HOME=os.path.join(root, "home"), SORVEL_HOME=os.path.join(root, "home"))
    env.pop("SORVEL_PARAMETERS", None)

    def run():
        r = subprocess.run([sorvel, "-tarvex2PhdBall", "files.fof", "-tarvexLocations", "locs.txt", "-phdBallFOF",
                            "balls.fof"], cwd=os.path.join(root, "edit_dir"), env=env, capture_output=True, text=True)
        if r.returncode != 0:
            fail("sorvel ended with %d: %s" % (r.returncode, r.stderr))
        return r

    def entries(text):
        out = []
        for m in re.finditer(r"BEGIN_SEQUENCE (\S+) 1\nBEGIN_COMMENT\nTIME: [^\n]+\nCHEM: solexa\nEND_COMMENT\n"
                             r"BEGIN_DNA\n(.*?)END_DNA\nEND_SEQUENCE\n\n"
                             r"WR\{\ntemplate tarvex2PhdBall \d{6}:\d{6}\nname: (\S+)\n\}\n\n"
                             r"WR\{\nprimer tarvex2PhdBall \d{6}:\d{6}\ntype: (univ fwd|univ rev)\n\}\n\n"
                             r"(WR\{\nunmapped tarvex2PhdBall \d{6}:\d{6}\n\}\n\n)?", text, re.S):
            dna = m.group(2).split()
            out.append((m.group(1), "".join(dna[0::2]), [int(q) for q in dna[1::2]], m.group(3), m.group(4),
                        m.group(5) is not None))
        if len(out) != text.count("BEGIN_SEQUENCE"):
            fail("an entry is not of the expected form")
        return out

    def check_entries(got, want, where):
        if [g[0] for g in got] != [w[0] for w in want]:
            fail("%s holds %s, expected %s" % (where, [g[0] for g in got], [w[0] for w in want]))
        for (name, bases, quals, template, primer, unmapped), (_, fq, want_primer, want_unmapped) in zip(got, want):
            if (bases, quals) != fastq[fq]:
                fail("%s: %s is not the FASTQ record %s" % (where, name, fq))
            stem = name[:-2] if primer == "univ rev" else name
            if template != stem or primer != want_primer or unmapped != want_unmapped:
                fail("%s: %s has the items %s %s %s" % (where, name, template, primer, unmapped))

    # 1. a ball per location
    run()
    fof = open(os.path.join(root, "edit_dir", "balls.fof")).read().split()
    firsts = []
    for loc in locs:
        if expected[loc[5]]:
            firsts.append((min(halves[0].index(e[1][:-2]) if int(e[0][4]) == 0 else
                               len(halves[0]) + halves[1].index(e[1][:-2]) for e in expected[loc[5]]), loc[5]))
    if fof != [label + ".phdball" for _, label in sorted(firsts)]:
        fail("the FOF lists %s" % fof)
    for loc in locs:
        path = os.path.join(root, "edit_dir", loc[5] + ".phdball")
        if not expected[loc[5]]:
            if os.path.exists(path):
                fail("%s was written for a location without reads" % path)
            continue
        text = open(path).read()
        if not text.startswith("# %s.phdball\n" % loc[5]):
            fail("%s does not begin with its header line" % path)
        check_entries(entries(text), expected[loc[5]], path)

    # 2. one ball, and the read depth over the locations
    with open(os.path.join(root, "edit_dir", ".sorvelrc"), "w") as f:
        f.write("sorvel.tarvex2PhdBallSinglePhdBall: true\nsorvel.tarvex2PhdBallCalculateNewLocationsFile: true\n")
    run()
    fof = open(os.path.join(root, "edit_dir", "balls.fof")).read().split()
    if fof != ["../phdball_dir/phd.ball.1"]:
        fail("the FOF of the single ball lists %s" % fof)
    text = open(os.path.join(root, "phdball_dir", "phd.ball.1")).read()
    all_expected = []
    for k in (0, 1):
        for name in halves[k]:
            for loc in locs:
                all_expected += [e for e in expected[loc[5]] if e[0] == "lane%d_%s" % (k, name) or
                                 e[0] == "lane%d_%s.2" % (k, name)]
    check_entries(entries(text), all_expected, "phd.ball.1")
    stretches = []
    for loc in locs:
        depth = [0] * (loc[1] - loc[0] + 2)
        for (g1, e1), (g2, e2) in chosen_by_location[loc[5]]:
            g, e = (g1, e1) if g1 and max(g1, loc[0]) <= min(e1, loc[1]) else (g2, e2)
            lo, hi = max(g, loc[0]), min(e, loc[1])
            if g and lo <= hi:
                depth[lo - loc[0]] += 1
                depth[hi - loc[0] + 1] -= 1
        run_start, best, total = None, 0, 0
        for i, d in enumerate(depth):
            total += d
            if total > 0:
                if run_start is None:
                    run_start, best = i, 0
                best = max(best, total)
            elif run_start is not None:
                stretches.append("genomic %d-%d unmapped %d" % (loc[0] + run_start, loc[0] + i - 1, best))
                run_start = None
    got_stretches = open(os.path.join(root, "edit_dir", "locs.txt.new")).read().splitlines()
    if got_stretches != stretches:
        fail("the .new file holds %s, expected %s" % (got_stretches, stretches))
    # 3. -tarvex2Ace: the reads of the pairs that cover two windows added to
    # an ace file whose contigs are the windows, each where bwa put it
    from Bio.Sequencing import Ace
    windows = [("chr1", 200, 400), ("chr2", 100, 300)]
    os.makedirs(os.path.join(root, "phd_dir"))
    time = "Thu Jan  1 00:00:00 2026"
    lines = ["AS %d %d" % (len(windows), len(windows)), ""]
    for chrom, a, b in windows:
        name, seq = "%s_%d_%d" % (chrom, a, b), reference_seq[chrom][a - 1:b]
        read = name + "_ref"
        chunks = [seq[i:i + 50] for i in range(0, len(seq), 50)]
        lines += ["CO %s %d 1 1 U" % (name, len(seq))] + chunks + ["", "BQ"]
        lines += [" ".join(["40"] * min(50, len(seq) - i)) for i in range(0, len(seq), 50)] + [""]
        lines += ["AF %s U 1" % read, "BS 1 %d %s" % (len(seq), read), "", "RD %s %d 0 0" % (read, len(seq))]
        lines += chunks + ["", "QA 1 %d 1 %d" % (len(seq), len(seq)),
                           "DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: %s" % (read, read, time), ""]
        with open(os.path.join(root, "phd_dir", read + ".phd.1"), "w") as f:
            f.write("BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s\nTIME: %s\n\nEND_COMMENT\n\nBEGIN_DNA\n"
                    % (read, read, time))
            f.write("".join("%s 40 %d\n" % (c.lower(), 10 * i + 5) for i, c in enumerate(seq)))
            f.write("END_DNA\n\nEND_SEQUENCE\n")
    with open(os.path.join(root, "edit_dir", "win.ace"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(root, "edit_dir", "windows.txt"), "w") as f:
        f.write("".join("%s %d-%d\n" % w for w in windows))
    os.remove(os.path.join(root, "edit_dir", ".sorvelrc"))
    r = subprocess.run([sorvel, "-tarvex2Ace", "files.fof", "-tarvexLocations", "windows.txt", "-ace", "win.ace"],
                       cwd=os.path.join(root, "edit_dir"), env=env, capture_output=True, text=True)
    if r.returncode != 0:
        fail("-tarvex2Ace ended with %d: %s" % (r.returncode, r.stderr[-3000:]))
    new_ace = os.path.join(root, "edit_dir", "win.ace.1")
    text = open(new_ace).read()
    if not re.search(r"WA\{\nphdBall sorvel \d{6}:\d{6}\n../phdball_dir/phd.ball.2\n\}", text):
        fail("the new ace file has no phdBall item naming ../phdball_dir/phd.ball.2")
    ace = Ace.read(open(new_ace))
    placed = {}
    for contig in ace.contigs:
        before = [0]
        for c in contig.sequence:
            before.append(before[-1] + (c != "*"))
        for af, rd in zip(contig.af, contig.reads):
            if not af.name.endswith("_ref"):
                first = af.padded_start + rd.qa.align_clipping_start - 1
                placed[af.name] = (contig.name, af.coru, before[first - 1] + 1)
    wanted = {}
    wins = [(starts[c] + a - 1, starts[c] + b - 1, "%s_%d_%d" % (c, a, b)) for c, a, b in windows]
    for k, names in enumerate(halves):
        for name in names:
            recs = pairs[name]
            spans = {w: place(recs[w]) for w in (1, 2)}
            mapped = [g for g, _ in spans.values() if g]
            if not mapped:
                continue
            # the window the pair is selected for (the windows' selection rule)
            key, furthest = min(mapped), max(g + REACH for g in mapped)
            index = max([i for i, (a, _, _) in enumerate(wins) if a <= key] or [0])
            chosen = None
            for a, b, label in wins[index:]:
                if a > furthest:
                    break
                if any(g and g <= b and g + REACH >= a and e >= a for g, e in spans.values()):
                    chosen = (a, b, label)
                    break
            if chosen is None:
                continue
            for w in (1, 2):
                g, e = spans[w]
                if not g:
                    continue
                target = None
                for a, b, label in ([chosen] + wins):
                    if max(g, a) <= min(e, b):
                        target = (a, b, label)
                        break
                if target is None:
                    continue
                read = "lane%d_%s" % (k, name) + (".2" if w == 2 else "")
                wanted[read] = (target[2], "C" if int(recs[w][1]) & 16 else "U", g - target[0] + 1)
    if len(wanted) < 10:
        fail("too few reads in the windows")
    inside = {n: v for n, v in wanted.items() if v[2] >= 1}
    if set(placed) != set(wanted):
        fail("-tarvex2Ace placed %d reads, %d expected; missing %s, extra %s" % (
            len(placed), len(wanted), sorted(set(wanted) - set(placed))[:5], sorted(set(placed) - set(wanted))[:5]))
    wrong = [(n, placed[n], inside[n]) for n in inside if placed[n] != inside[n]]
    if wrong:
        fail("%d reads placed elsewhere than bwa put them, e.g. %s" % (len(wrong), wrong[:3]))
    print("OK: %d reads in %d location balls, %d stretches; -tarvex2Ace placed %d reads (%d inside their window) "
          "where bwa put them" % (len(all_expected), len(fof), len(stretches), len(placed), len(inside)))


main()
