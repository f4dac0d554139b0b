#!/usr/bin/env python3
"""The genome check's judgement of a contig's differences from the genome:
a difference the reads under it share (a sequencing error of a poor read
end, copied faithfully into the consensus) is the reads', one they do not
share is the consensus's own. Small hand-made contigs, placed by hand."""
import importlib.util
import os
import unittest

spec = importlib.util.spec_from_file_location(
    "check", os.path.join(os.path.dirname(os.path.abspath(__file__)), "checkFinishingAgainstGenome.py"))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)


def contig(cons, reads):
    """reads: name -> (complemented flag, padded start, padded bases, first
    and last aligned base)."""
    return {"cons": cons, "unpadded": cons.replace("*", "").upper(),
            "reads": {n: (r[0], r[1]) for n, r in reads.items()},
            "rd": {n: [r[2], r[3], r[4]] for n, r in reads.items()}}


def placed_at_start(c, genome_start=1, skip=()):
    """The contig aligned base for base to the genome from genome_start on,
    genome positions in skip left out (bases missing from the contig)."""
    columns, g = {}, genome_start
    for x in range(1, len(c["unpadded"]) + 1):
        while g in skip:
            g += 1
        columns[x] = g
        g += 1
    return {"forward": True, "length": len(c["unpadded"]), "columns": columns}


GENOME = "AGTCAGTCAGTTTT"


class DifferencesAgainstReads(unittest.TestCase):
    def judged(self, c, quals, place=None, genome=GENOME):
        return check.not_in_reads(c, place or placed_at_start(c), genome, quals)

    def test_tip_base(self):
        # the last consensus base is T where the genome has G
        two = {"r1": ("U", 1, "AGTCAGTCAT", 1, 10), "r2": ("U", 1, "AGTCAGTCAG", 1, 10)}
        cases = [
            # one read at the tip, its poor last base copied: the read's error
            ("one low-quality read holds it", {"r1": two["r1"]}, {"r1": [30] * 9 + [5]}, []),
            # a read of better quality says the genome's base
            ("a better read says otherwise", two, {"r1": [30] * 9 + [5], "r2": [30] * 10}, [("mismatch", 10)]),
            # equal weight: the reads cannot tell, the consensus is no worse
            ("the reads are split evenly", two, {"r1": [30] * 10, "r2": [30] * 10}, []),
            # the read's aligned region ends before the tip: nothing holds it
            ("no aligned read holds it", {"r1": ("U", 1, "AGTCAGTCAT", 1, 9)}, {"r1": [30] * 10},
             [("mismatch", 10)]),
            # a complemented read's qualities run the other way: its own
            # first base is the contig's last column
            ("a complemented read's good base", {"r1": ("C", 1, "AGTCAGTCAT", 1, 10), "r2": two["r2"]},
             {"r1": [40] + [5] * 9, "r2": [30] * 10}, []),
            ("a complemented read's poor base", {"r1": ("C", 1, "AGTCAGTCAT", 1, 10), "r2": two["r2"]},
             {"r1": [5] + [40] * 9, "r2": [30] * 10}, [("mismatch", 10)]),
            # without qualities each read counts once
            ("reads of unknown quality", {"r1": two["r1"], "r2": two["r2"],
                                          "r3": ("U", 1, "AGTCAGTCAG", 1, 10)}, {}, [("mismatch", 10)]),
        ]
        for text, reads, quals, expected in cases:
            with self.subTest(text):
                self.assertEqual(self.judged(contig("AGTCAGTCAT", reads), quals), expected)
        # judged strictly, an even split is no base of the reads, while a
        # base they clearly favour stays theirs
        c = contig("AGTCAGTCAT", two)
        for text, quals, expected in [("split evenly", {"r1": [30] * 10, "r2": [30] * 10}, [("mismatch", 10)]),
                                      ("clearly favoured", {"r1": [30] * 10, "r2": [30] * 9 + [29]}, [])]:
            with self.subTest("strictly, " + text):
                self.assertEqual(check.not_in_reads(c, placed_at_start(c), GENOME, quals, strictly=True), expected)

    def test_extra_tip_base_that_aligns_nowhere(self):
        # a read's inserted base at the very end of the consensus
        c = contig("AGTCAGTCAGC", {"r1": ("U", 1, "AGTCAGTCAGC", 1, 11)})
        place = placed_at_start(c)
        del place["columns"][11]
        self.assertEqual(check.differences(c, place, GENOME), [("unaligned", 11)])
        self.assertEqual(self.judged(c, {"r1": [30] * 10 + [4]}, place), [])
        c["rd"]["r1"][2] = 10
        self.assertEqual(self.judged(c, {"r1": [30] * 10 + [4]}, place), [("unaligned", 11)])

    def test_base_missing_from_the_consensus(self):
        # the genome's 5th base (A) is not in the consensus; a pad column
        # stands where one read has it
        genome = "AGTCAAGTCAGTT"
        reads = {"r1": ("U", 1, "AGTC*AGTCAG", 1, 11), "r2": ("U", 1, "AGTCAAGTCAG", 1, 11)}
        c = contig("AGTC*AGTCAG", reads)
        place = placed_at_start(c, skip={5})
        self.assertEqual(check.differences(c, place, genome), [("deletion", 4, 5)])
        cases = [
            ("the reads favour the base", {"r1": [20] * 10, "r2": [30] * 11}, [("deletion", 4, 5)]),
            ("the reads favour the pad", {"r1": [40] * 10, "r2": [30] * 11}, []),
        ]
        for text, quals, expected in cases:
            with self.subTest(text):
                self.assertEqual(self.judged(c, quals, place, genome), expected)
        # no read has a base there at all
        c = contig("AGTCAGTCAG", {"r1": ("U", 1, "AGTCAGTCAG", 1, 10)})
        self.assertEqual(self.judged(c, {}, placed_at_start(c, skip={5}), genome), [])

    def test_inserted_base_in_a_run(self):
        # the consensus has CC where the genome has one C; the genome
        # alignment calls the first C inserted, but the reads' say is on the
        # run: r1 has both (its second of quality 9), r2 a pad (13) there
        genome = "AGTCAGTCAG"
        reads = {"r1": ("U", 1, "AGTCCAGTCAG", 1, 11), "r2": ("U", 1, "AGTC*AGTCAG", 1, 11)}
        c = contig("AGTCCAGTCAG", reads)
        place = placed_at_start(c)
        place["columns"] = {x: (x if x < 4 else x - 1) for x in range(1, 12) if x != 4}
        self.assertEqual(check.differences(c, place, genome), [("insertion", 4)])
        cases = [
            ("one read's poor base against a pad",
             {"r1": [30] * 4 + [9] + [30] * 6, "r2": [30] * 3 + [13] * 2 + [30] * 5}, [("insertion", 4)]),
            ("the reads favour both bases", {"r1": [30] * 11, "r2": [30] * 3 + [13] * 2 + [30] * 5}, []),
        ]
        for text, quals, expected in cases:
            with self.subTest(text):
                self.assertEqual(self.judged(c, quals, place, genome), expected)

    def test_reverse_placed_contig(self):
        # the contig lies on the genome's other strand: its differences are
        # named by its own positions
        c = contig("AGTCAGTCAT", {"r1": ("U", 1, "AGTCAGTCAT", 1, 10), "r2": ("U", 1, "AGTCAGTCAG", 1, 10)})
        genome = check.revcomp("AGTCAGTCAG")
        place = {"forward": False, "length": 10, "columns": {x: x for x in range(1, 11)}}
        self.assertEqual(check.differences(c, place, genome), [("mismatch", 10)])
        self.assertEqual(check.not_in_reads(c, place, genome, {"r1": [9] * 10, "r2": [30] * 10}), [("mismatch", 10)])


if __name__ == "__main__":
    unittest.main()
