#!/usr/bin/python3
"""Checks that a saved ace file holds everything of another program's ace file
that a save must keep: every RT{ and CT{ block of the input with the same
tag line (type, source, positions, date) and text, the same tags as Biopython
reads them, and every read's DS items (other writers' items and the TIME text
as written).

    compare_ace_tags.py INPUT.ace OUTPUT.ace

The output may hold more tags than the input (a run may add some), never
fewer. Prints "N passed, M failed" and exits 1 on any failure."""

import collections
import sys

from Bio.Sequencing import Ace


def tag_blocks(path):
    """The RT{ and CT{ blocks of the file: (kind, tag line words, text lines)."""
    blocks = collections.Counter()
    with open(path) as f:
        lines = f.read().split("\n")
    n = 0
    while n < len(lines):
        line = lines[n].rstrip("\r")
        if line in ("RT{", "CT{"):
            head = tuple(lines[n + 1].split())
            body = []
            n += 2
            while n < len(lines) and not lines[n].startswith("}"):
                if lines[n].strip():
                    body.append(lines[n].rstrip())
                n += 1
            blocks[(line[:2], head, tuple(body))] += 1
        n += 1
    return blocks


def ds_lines(path):
    """Each read's DS line, by the read name of the RD line before it."""
    result = {}
    read = None
    with open(path) as f:
        for line in f:
            if line.startswith("RD "):
                read = line.split()[1]
            elif line.startswith("DS") and read is not None:
                result[read] = line.rstrip("\n")
                read = None
    return result


def biopython_tags(path):
    record = Ace.read(open(path))
    read_tags = collections.Counter()
    consensus_tags = collections.Counter()
    for contig in record.contigs:
        for read in contig.reads:
            for t in read.rt or []:
                read_tags[(t.name, t.tag_type, t.program, t.padded_start, t.padded_end, t.date,
                           tuple(t.comment))] += 1
        for t in contig.ct or []:
            consensus_tags[(t.name, t.tag_type, t.program, t.padded_start, t.padded_end, t.date,
                            tuple(t.comment))] += 1
    return read_tags, consensus_tags


def missing(wanted, have):
    return [(k, n - have[k]) for k, n in wanted.items() if have[k] < n]


def main():
    source, saved = sys.argv[1], sys.argv[2]
    passed = failed = 0

    def check(ok, what, detail=""):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAILED: %s %s" % (what, detail))

    blocks_in, blocks_out = tag_blocks(source), tag_blocks(saved)
    n_rt = sum(n for k, n in blocks_in.items() if k[0] == "RT")
    n_ct = sum(n for k, n in blocks_in.items() if k[0] == "CT")
    print("input: %d RT{ blocks, %d CT{ blocks" % (n_rt, n_ct))
    check(n_rt + n_ct > 0, "the input has tag blocks")
    lost = missing(blocks_in, blocks_out)
    check(not lost, "every tag block of the input is in the output", repr(lost[:5]))

    # Biopython, an independent reader, finds the input's read tags in the
    # output, and every consensus tag block of the input (it passes over
    # consensus tags that stand inside a contig, as some writers put them).
    rt_in, _ = biopython_tags(source)
    rt_out, ct_out = biopython_tags(saved)
    check(sum(rt_in.values()) == n_rt, "Biopython reads every read tag of the input")
    check(not missing(rt_in, rt_out), "Biopython reads the input's read tags from the output",
          repr(missing(rt_in, rt_out)[:5]))
    ct_blocks = collections.Counter()
    for (kind, head, body), n in blocks_in.items():
        if kind != "CT":
            continue
        comment = []
        if body and body[0] == "COMMENT{":
            comment = [line for line in body[1:] if line != "C}"]
        ct_blocks[(head[0], head[1], head[2], int(head[3]), int(head[4]), head[5], tuple(comment))] += n
    check(not missing(ct_blocks, ct_out), "Biopython reads the input's consensus tags from the output",
          repr(missing(ct_blocks, ct_out)[:5]))

    ds_in, ds_out = ds_lines(source), ds_lines(saved)
    changed = [(name, ds_in[name], ds_out.get(name)) for name in ds_in if ds_out.get(name) != ds_in[name]]
    check(len(ds_in) > 0 and not changed, "every read's DS line is written back as read", repr(changed[:3]))

    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
