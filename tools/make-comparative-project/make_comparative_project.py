#!/usr/bin/env python3
"""Writes a comparative project: contigs of one human (HSap) read and the
forward and reverse reads of five other primates (PPan, PTro, GGor, PPyg,
MMul), evolved from a random root sequence along the fixed species tree

    root(node1(node2(node3(PPan, PTro), HSap), GGor), PPyg, MMul)

with substitutions (CpG deaminations among them), insertions and deletions
on every branch, and sequencing errors in the reads. Besides the project
(edit_dir/comparative.ace.1, phd_dir/*.phd.1, edit_dir/goodHitReads.txt) it
writes edit_dir/truth.tsv with every planted change:

    row <contig> <species or internal node n0..n3> <padded row, '*' for a pad>
    mut <contig> <branch> <sub|cpg|ins|del> <padded column or -1> <parent> <child>
    err <contig> <read> <padded column> <true base> <called base> <quality>

With --chromatograms it also writes chromat_dir/<read> for every read, an
SCF chromatogram with one clean peak per called base, and a second, uncalled
peak under the bases listed in truth.tsv as

    sig <contig> <read> <base number in the read's own direction, from 1>

(a few bases at random, and half of the sequencing errors, which then show
the true base underneath); there a tenth of the sequencing errors have a
high quality, and the species reads' high-quality segments (padded columns)
are shortened at their ends:

    hqs <contig> <read> <first column> <last column>
 --two-read-contigs writes contigs of only a forward and a
reverse read of PTro, the consensus being PTro's sequence.

Only the Python standard library is used, so the project checks the
report from outside.
"""

import argparse
import os
import random
import struct

SPECIES = ["HSap", "PPan", "PTro", "GGor", "PPyg", "MMul"]
# branch name, parent node, child node (internal nodes are "n0".."n3")
BRANCHES = [
    ("PPyg_in", "n0", "n1"), ("PPyg_ex", "n0", "PPyg"), ("MMul_ex", "n0", "MMul"),
    ("GGor_in", "n1", "n2"), ("GGor_ex", "n1", "GGor"),
    ("HSap_in", "n2", "n3"), ("HSap_ex", "n2", "HSap"),
    ("PPan_ex", "n3", "PPan"), ("PTro_ex", "n3", "PTro"),
]
# substitutions per site on each branch (roughly the primate distances)
SUBSTITUTION_RATE = {
    "PPyg_in": 0.008, "PPyg_ex": 0.012, "MMul_ex": 0.035, "GGor_in": 0.003, "GGor_ex": 0.006,
    "HSap_in": 0.002, "HSap_ex": 0.005, "PPan_ex": 0.003, "PTro_ex": 0.003,
}
# a CpG site changes this much more often, by deamination (--cpg-factor),
# and insertions and deletions per site and branch, each (--indel-rate)
RATES = {"cpg_factor": 10.0, "indel": 0.0006, "single_change": False}
COMPLEMENT = {"a": "t", "c": "g", "g": "c", "t": "a", "*": "*"}


def evolve(rng, parent, keys, branch, truth, changed):
    """The child's bases by column key; mutations are appended to truth.
    With --single-change a column (key) in `changed` changes no more, and
    the partner of a deaminated CpG keeps its base on that branch."""
    child = dict(parent)
    single = RATES["single_change"]
    protected = set()
    rate = SUBSTITUTION_RATE[branch]
    present = [k for k in keys if parent.get(k, "*") != "*"]
    for i, k in enumerate(present):
        if single and (k in changed or k in protected):
            continue
        base = parent[k]
        nxt = parent[present[i + 1]] if i + 1 < len(present) else ""
        prv = parent[present[i - 1]] if i > 0 else ""
        cpg = (base == "c" and nxt == "g") or (base == "g" and prv == "c")
        if cpg and RATES["cpg_factor"] != 1.0 and rng.random() < rate * RATES["cpg_factor"]:
            new = "t" if base == "c" else "a"
            child[k] = new
            truth.append((branch, "cpg", k, base, new))
            changed.add(k)
            if single:
                protected.add(present[i + 1] if base == "c" else present[i - 1])
        elif rng.random() < rate:
            # at a CpG site the deamination product only comes by the path above
            choices = [b for b in "acgt" if b != base]
            if cpg and single:
                choices = [b for b in choices if b != ("t" if base == "c" else "a")]
            new = rng.choice(choices)
            child[k] = new
            truth.append((branch, "sub", k, base, new))
            changed.add(k)
    for i, k in enumerate(present):
        if single and (k in changed or k in protected):
            continue
        if rng.random() < RATES["indel"] and child[k] != "*":
            truth.append((branch, "del", k, child[k], "*"))
            child[k] = "*"
            changed.add(k)
    return child


changed_keys = set()


def insertions(rng, keys, node_bases, branch, descendants, truth):
    """New columns with a base on the branch's side of the tree only."""
    new_keys = []
    for i in range(len(keys) - 1):
        if rng.random() < RATES["indel"]:
            k = (keys[i] + keys[i + 1]) / 2.0
            base = rng.choice("acgt")
            for node in descendants:
                node_bases[node][k] = base
            truth.append((branch, "ins", k, "*", base))
            new_keys.append(k)
            changed_keys.add(k)
    return sorted(keys + new_keys)


def descendants_of(node):
    out = [node]
    for _, parent, child in BRANCHES:
        if parent == node:
            out += descendants_of(child)
    return out


def make_contig(rng, length):
    changed_keys.clear()
    root = {}
    keys = [float(i) for i in range(length)]
    for k in keys:
        # a few CpG pairs more than chance, so that deaminations occur
        root[k] = rng.choice("acgt")
    for i in range(0, length - 1, 25):
        root[keys[i]], root[keys[i + 1]] = "c", "g"
    nodes = {"n0": root}
    truth = []
    changed = set()
    for branch, parent, child in BRANCHES:
        nodes[child] = evolve(rng, nodes[parent], keys, branch, truth, changed)
        # insertions reach the child and everything below it
        below = descendants_of(child)
        for node in below:
            nodes.setdefault(node, {})
        keys = insertions(rng, keys, nodes, branch, [child], truth)
        changed |= changed_keys
        # nodes below the child are made later from it, so they inherit
    names = SPECIES + ["n0", "n1", "n2", "n3"]
    rows = {s: [nodes[s].get(k, "*") for k in keys] for s in names}
    kept = [i for i in range(len(keys)) if any(rows[s][i] != "*" for s in SPECIES)]
    column_of_key = {keys[i]: n + 1 for n, i in enumerate(kept)}
    rows = {s: "".join(rows[s][i] for i in kept) for s in names}
    mutations = [(b, kind, column_of_key.get(k, -1), p, c) for (b, kind, k, p, c) in truth]
    return rows, mutations


def phd_text(name, bases, qualities, time_text):
    lines = ["BEGIN_SEQUENCE %s" % name, "", "BEGIN_COMMENT", "",
             "CHROMAT_FILE: %s" % name, "ABI_THUMBPRINT: 0", "CALL_METHOD: ombry", "QUALITY_LEVELS: 99",
             "TIME: %s" % time_text, "TRACE_ARRAY_MIN_INDEX: 0",
             "TRACE_ARRAY_MAX_INDEX: %d" % (len(bases) * 10 + 19), "CHEM: term", "DYE: big", "",
             "END_COMMENT", "", "BEGIN_DNA"]
    for i, (b, q) in enumerate(zip(bases, qualities)):
        lines.append("%s %d %d" % (b, q, (i + 1) * 10))
    lines += ["END_DNA", "", "END_SEQUENCE", ""]
    return "\n".join(lines)


CHANNEL = {"a": 0, "c": 1, "g": 2, "t": 3}
PEAK_SPACING = 10


def scf_bytes(name, bases, qualities, uncalled):
    """An SCF 3.00 chromatogram: a bell-shaped peak of the called base's
    channel at every call, and under the calls numbered in `uncalled` (from 0)
    a second peak of another channel, a third to a half as high."""
    n = len(bases)
    samples = PEAK_SPACING * (n + 2)
    channels = [[0.0] * samples for _ in range(4)]
    sigma = 2.0
    for k, b in enumerate(bases):
        top = PEAK_SPACING * (k + 1)
        height = 1000.0
        ch = CHANNEL[b]
        shapes = [(ch, height)]
        if k in uncalled:
            shapes.append(((ch + 1 + k % 3) % 4, height * (0.34 + 0.16 * ((k * 7) % 3) / 2)))
        for c, h in shapes:
            for d in range(-7, 8):
                if 0 <= top + d < samples:
                    channels[c][top + d] += h * pow(2.718281828459045, -(d * d) / (2 * sigma * sigma))
    comments = "NAME=%s\nMACH=synthetic\nCONV=make_comparative_project\n" % name
    samples_offset = 128
    bases_offset = samples_offset + samples * 8
    comments_offset = bases_offset + 12 * n
    out = bytearray(b".scf")
    out += struct.pack(">IIIIIIII", samples, samples_offset, n, 0, 0, bases_offset, len(comments), comments_offset)
    out += b"3.00"
    out += struct.pack(">IIII", 2, 0, 0, comments_offset + len(comments))
    out += bytes(18 * 4)
    for channel in channels:
        previous = previous_delta = 0
        for value in channel:
            v = min(65535, int(value))
            delta = (v - previous) & 0xFFFF
            out += struct.pack(">H", (delta - previous_delta) & 0xFFFF)
            previous, previous_delta = v, delta
    for k in range(n):
        out += struct.pack(">I", PEAK_SPACING * (k + 1))
    for c in range(4):
        out += bytes(min(255, q) if CHANNEL[b] == c else 0 for b, q in zip(bases, qualities))
    out += "".join(bases).upper().encode()
    out += bytes(3 * n)
    out += comments.encode()
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--contigs", type=int, default=10)
    ap.add_argument("--length", type=int, default=2000, help="unpadded length of each root sequence")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--error-rate", type=float, default=0.01, help="sequencing errors per read base")
    ap.add_argument("--cpg-factor", type=float, default=RATES["cpg_factor"],
                    help="how much more often a CpG site changes (1: like any other site)")
    ap.add_argument("--indel-rate", type=float, default=RATES["indel"],
                    help="insertions and deletions per site and branch, each")
    ap.add_argument("--singlets", type=int, default=0,
                    help="phd files of this many reads that are in no contig (and a second version of one that is)")
    ap.add_argument("--chromatograms", action="store_true",
                    help="SCF chromatograms of every read, with second peaks under some bases (see above)")
    ap.add_argument("--two-read-contigs", action="store_true",
                    help="contigs of a forward and a reverse read of PTro only")
    ap.add_argument("--single-change", action="store_true",
                    help="a column changes on one branch at most (so parsimony recovers every change)")
    args = ap.parse_args()
    RATES["cpg_factor"] = args.cpg_factor
    RATES["indel"] = args.indel_rate
    RATES["single_change"] = args.single_change

    rng = random.Random(args.seed)
    edit_dir = os.path.join(args.out, "edit_dir")
    phd_dir = os.path.join(args.out, "phd_dir")
    os.makedirs(edit_dir, exist_ok=True)
    os.makedirs(phd_dir, exist_ok=True)
    chromat_dir = os.path.join(args.out, "chromat_dir")
    if args.chromatograms:
        os.makedirs(chromat_dir, exist_ok=True)
    time_text = "Thu Jan  1 12:00:00 2009"
    ace_contigs = []
    truth_lines = []
    good_reads = []
    read_count = 0
    for c in range(1, args.contigs + 1):
        contig = "Contig%d" % c
        rows, mutations = make_contig(rng, args.length)
        for s in SPECIES + ["n0", "n1", "n2", "n3"]:
            truth_lines.append("row %s %s %s" % (contig, s, rows[s]))
        for (b, kind, col, p, ch) in mutations:
            truth_lines.append("mut %s %s %s %d %s %s" % (contig, b, kind, col, p, ch))
        consensus = rows["PTro"] if args.two_read_contigs else rows["HSap"]
        L = len(consensus)
        reads = []  # (name, complemented, padded bases in contig orientation, qualities)
        if not args.two_read_contigs:
            reads.append(("%s.HSap" % contig, False, consensus, [60] * L))
        second_peaks = {}  # read name -> padded columns (from 0) with a second peak
        for s in (["PTro"] if args.two_read_contigs else SPECIES[1:]):
            row = rows[s]
            errors_at = set()
            for suffix, complemented in ((".f", False), (".r", True)):
                name = "%s.%s%s" % (contig, s, suffix)
                bases = list(row)
                quals = []
                peaks = second_peaks.setdefault(name, set())
                for i, b in enumerate(bases):
                    if b == "*":
                        quals.append(0)
                        continue
                    if i not in errors_at and rng.random() < args.error_rate:
                        errors_at.add(i)
                        called = rng.choice([x for x in "acgt" if x != b])
                        if args.chromatograms:
                            q = rng.randint(41, 60) if rng.random() < 0.1 else rng.randint(3, 15)
                            if rng.random() < 0.5:
                                peaks.add(i)
                        else:
                            q = rng.randint(8, 15)
                        truth_lines.append("err %s %s %d %s %s %d" % (contig, name, i + 1, b, called, q))
                        bases[i] = called
                        quals.append(q)
                    else:
                        quals.append(rng.randint(40, 60))
                        if args.chromatograms and rng.random() < 0.03:
                            peaks.add(i)
                reads.append((name, complemented, "".join(bases), quals))
                good_reads.append(name)
        # the reads' phd files (and chromatograms) hold their bases in the
        # direction of sequencing
        for (name, complemented, padded, quals) in reads:
            own = [(b, q, i) for i, (b, q) in enumerate(zip(padded, quals)) if b != "*"]
            if complemented:
                own = [(COMPLEMENT[b], q, i) for b, q, i in reversed(own)]
            with open(os.path.join(phd_dir, name + ".phd.1"), "w") as f:
                f.write(phd_text(name, [b for b, _, _ in own], [q for _, q, _ in own], time_text))
            if args.chromatograms:
                uncalled = {k for k, (_, _, i) in enumerate(own) if i in second_peaks.get(name, ())}
                for k in sorted(uncalled):
                    truth_lines.append("sig %s %s %d" % (contig, name, k + 1))
                with open(os.path.join(chromat_dir, name), "wb") as f:
                    f.write(scf_bytes(name, [b for b, _, _ in own], [q for _, q, _ in own], uncalled))
        read_count += len(reads)
        ace_contigs.append((contig, consensus, reads))

    with open(os.path.join(edit_dir, "comparative.ace.1"), "w") as f:
        f.write("AS %d %d\n" % (len(ace_contigs), read_count))
        for contig, consensus, reads in ace_contigs:
            L = len(consensus)
            f.write("\nCO %s %d %d 1 U\n" % (contig, L, len(reads)))
            for i in range(0, L, 50):
                f.write(consensus[i:i + 50] + "\n")
            f.write("\nBQ\n")
            quals = [60] * sum(1 for b in consensus if b != "*")
            for i in range(0, len(quals), 50):
                f.write(" " + " ".join(str(q) for q in quals[i:i + 50]) + "\n")
            f.write("\n")
            for (name, complemented, padded, _) in reads:
                f.write("AF %s %s 1\n" % (name, "C" if complemented else "U"))
            f.write("BS 1 %d %s\n\n" % (L, reads[0][0]))
            for (name, complemented, padded, _) in reads:
                f.write("RD %s %d 0 0\n" % (name, L))
                for i in range(0, L, 50):
                    f.write(padded[i:i + 50] + "\n")
                # with chromatograms the species reads' high-quality
                # segments leave out up to 20 columns at each end
                qs, qe = 1, L
                if args.chromatograms and ".HSap" not in name:
                    qs, qe = 1 + rng.randint(0, 20), L - rng.randint(0, 20)
                    truth_lines.append("hqs %s %s %d %d" % (contig, name, qs, qe))
                f.write("\nQA %d %d 1 %d\n" % (qs, qe, L))
                f.write("DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 CHEM: term DYE: big TIME: %s\n\n"
                        % (name, name, time_text))
    for n in range(1, args.singlets + 1):
        name = "Singlet%d.PTro.f" % n
        bases = "".join(rng.choice("acgt") for _ in range(200))
        with open(os.path.join(phd_dir, name + ".phd.1"), "w") as f:
            f.write(phd_text(name, bases, [rng.randint(10, 60) for _ in bases], time_text))
    if args.singlets and ace_contigs:
        # a later version of an assembled read's phd file is no singlet
        name = ace_contigs[0][2][1][0]
        with open(os.path.join(phd_dir, name + ".phd.2"), "w") as f:
            f.write(phd_text(name, "acgt", [40, 40, 40, 40], time_text))
    with open(os.path.join(edit_dir, "truth.tsv"), "w") as f:
        f.write("\n".join(truth_lines) + "\n")
    with open(os.path.join(edit_dir, "goodHitReads.txt"), "w") as f:
        f.write("\n".join(good_reads) + "\n")


if __name__ == "__main__":
    main()
