#!/bin/sh
# -solexa2PhdBall on 100,000 and 1,000,000 read pairs (100 bases,
# simulated by art_illumina from a random 1 Mb reference): wall time, reads
# per second and peak memory of each, to show the memory stays the same as
# the reads grow tenfold. Then -sam2Trindle on the SAM file art_illumina
# writes for the million pairs against samtools view of the same file (SAM
# text in, SAM text out): wall time of each and their ratio.
# Usage: bench/conversions_bench.sh <sorvel> [work dir]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelConversionsBench}
mkdir -p "$work"
cd "$work"
if [ ! -f ref.fa ]; then
  python3 -c '
import random
random.seed(5)
print(">ref")
s = "".join(random.choice("ACGT") for _ in range(1000000))
for i in range(0, len(s), 60):
    print(s[i:i + 60])' >ref.fa
fi
simulate() {
  pairs=$1
  dir=$2
  if [ ! -f "$dir/solexa_dir/r1.fq" ]; then
    mkdir -p "$dir/solexa_dir" "$dir/edit_dir" "$dir/phdball_dir"
    art_illumina -ss HS25 -i ref.fa -p -l 100 -c "$pairs" -m 300 -s 20 -rs 3 -sam -na -o "$dir/solexa_dir/r" \
      >/dev/null
  fi
}
simulate 100000 small
simulate 1000000 large
measure() {
  name=$1
  reads=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes <"$work/time.txt"
  if [ "$reads" -gt 0 ]; then
    rate=$(python3 -c "print(int($reads / max($seconds, 0.01)))")
    printf '%-40s %8.2f s %10s reads/s %6d MB\n' "$name" "$seconds" "$rate" $((kilobytes / 1024))
  else
    printf '%-40s %8.2f s %6d MB\n' "$name" "$seconds" $((kilobytes / 1024))
  fi
  echo "$seconds" >"$work/last.txt"
}
echo "nproc $(nproc)"
for dir in small large; do
  rm -f "$dir"/phdball_dir/*
  printf 'r1.fq r2.fq\n' >"$dir/edit_dir/files.fof"
  reads=$(($(wc -l <"$dir/solexa_dir/r1.fq") / 2))
  (cd "$dir/edit_dir" && measure "-solexa2PhdBall, $dir ($reads reads)" "$reads" env HOME="$work" "$sorvel" \
    -solexa2PhdBall files.fof -phdBallFOF balls.fof)
done
rm -f large/phdball_dir/*
# art_illumina's SAM has a few records whose CIGAR does not match their
# bases; both programs refuse those, so they are left out first
sam=large/clean.sam
if [ ! -f "$sam" ]; then
  python3 -c '
import re, sys
for line in open(sys.argv[1]):
    if not line.startswith("@"):
        f = line.split("\t")
        n = sum(int(l) for l, op in re.findall(r"(\d+)([MIS=X])", f[5]))
        if f[5] != "*" and n != len(f[9]):
            continue
    sys.stdout.write(line)' large/solexa_dir/r.sam >"$sam"
fi
records=$(grep -vc '^@' "$sam")
rm -f large/phdball_dir/sam.ball
measure "-sam2Trindle ($records records)" "$records" env HOME="$work" "$sorvel" -sam2Trindle -samFile "$sam" \
  -phdBall "$work/large/phdball_dir/sam.ball" -chem solexa -alignmentFile "$work/large/aligned.txt"
sorvelSeconds=$(cat last.txt)
rm -f large/phdball_dir/sam.ball
measure "samtools view (SAM text to SAM text)" "$records" samtools view -o "$work/large/view.sam" "$sam"
samtoolsSeconds=$(cat last.txt)
python3 -c "print('-sam2Trindle / samtools view: %.2f' % ($sorvelSeconds / max($samtoolsSeconds, 0.01)))"
