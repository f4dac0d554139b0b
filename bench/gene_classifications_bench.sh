#!/bin/sh
# -geneClassifications of many locations against many transcripts: wall
# time and peak memory, at two sizes to show the growth. The genome (five
# chromosomes of 30 Mb), the knownGene table and the locations are made once
# in the work directory.
# Usage: bench/gene_classifications_bench.sh <sorvel> [work dir] [locations] [transcripts]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelGeneClassificationsBench}
locations=${3:-1000000}
transcripts=${4:-50000}
mkdir -p "$work"
cd "$work"
if [ ! -f "genes.$transcripts.txt" ] || [ ! -f "locations.$locations.txt" ]; then
  python3 - "$locations" "$transcripts" <<'PY'
import os, random, sys
nLocations, nTranscripts = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(7)
chroms = [f"chr{n}" for n in range(1, 6)]
length = 30_000_000
block = "".join(rng.choice("ACGT") for _ in range(1_000_003))
for c in chroms:
    if not os.path.exists(f"{c}.fa"):
        with open(f"{c}.fa", "w") as f:
            f.write(f">{c}\n")
            seq = (block * (length // len(block) + 1))[:length]
            for i in range(0, length, 60):
                f.write(seq[i:i + 60] + "\n")
with open("chromosomes.fof", "w") as f:
    for c in chroms:
        f.write(f"{os.getcwd()}/{c}.fa\n")
perChrom = nTranscripts // len(chroms)
step = (length - 100_000) // perChrom
with open(f"genes.{nTranscripts}.txt", "w") as f:
    for c in chroms:
        for k in range(perChrom):
            s = 1000 + k * step
            exons = [(s, s + 300), (s + 800, s + 1100), (s + 1600, s + 2000)]
            f.write(f"t{c}_{k}\t{c}\t{'+-'[k % 2]}\t{s}\t{s + 2000}\t{s + 100}\t{s + 1900 - 1}\t3\t"
                    + "".join(f"{a}," for a, b in exons) + "\t" + "".join(f"{b}," for a, b in exons) + "\n")
with open(f"locations.{nLocations}.txt", "w") as f:
    for c in chroms:
        for p in sorted(rng.randint(1, length) for _ in range(nLocations // len(chroms))):
            f.write(f"{c} {p} {rng.choice('ACGT')}\n")
PY
fi
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o time.txt "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds user system kilobytes <time.txt
  printf '%-50s %8.2f s wall %8.2f s cpu %8d MB\n' "$name" "$seconds" "$(echo "$user + $system" | bc)" \
    $((kilobytes / 1024))
}
echo "nproc $(nproc)"
measure "-geneClassifications $locations locations, $transcripts transcripts" env HOME="$work" "$sorvel" \
  -geneClassifications "locations.$locations.txt" -chromosomesFOF chromosomes.fof -knownGene "genes.$transcripts.txt"
echo "$(wc -l <"locations.$locations.class") lines classified"
