#!/bin/sh
# -solexa2PhdBall on 100,000 and 1,000,000 read pairs (100 bases,
# simulated by art_illumina from a random 1 Mb reference), each against
# writing a file of the size of the balls it wrote (dd of an equal-size
# file, synced as the balls are); then -sam2Trindle on the SAM file
# art_illumina writes for the million pairs against samtools view of the
# same file (SAM text in, SAM text out). Each program and its peer run one
# after the other for three rounds; printed are the median wall time, CPU
# time, reads per second and peak memory of each (the memory must stay the
# same as the reads grow tenfold) and the ratio of the medians. Where seqtk
# is installed, seqtk seq -a on the forward file is shown beside them.
# Usage: bench/conversions_bench.sh <sorvel> [work dir] [rounds]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelConversionsBench}
rounds=${3:-3}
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
# one run: appends "wall cpu MB" to $work/<key>.times
measure() {
  key=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$key failed"; exit 1; }
  read -r seconds user system kilobytes <"$work/time.txt"
  echo "$seconds $(python3 -c "print($user + $system)") $((kilobytes / 1024))" >>"$work/$key.times"
}
# "wall cpu MB" medians of a key
median() {
  python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
print(" ".join("%.2f" % statistics.median(r[i] for r in rows) for i in range(3)))' "$work/$1.times"
}
report() {
  name=$1
  key=$2
  reads=$3
  set -- $(median "$key")
  rate=-
  if [ "$reads" -gt 0 ]; then
    rate=$(python3 -c "print(int($reads / max($1, 0.01)))")
  fi
  printf '%-44s %8s %8s %10s %8d\n' "$name" "$1" "$2" "$rate" "${3%.*}"
}
ratio() {
  python3 -c '
import sys
a = sys.argv[2].split()
b = sys.argv[3].split()
print("%s: wall %.2f, CPU %.2f" % (sys.argv[1], float(a[0]) / max(float(b[0]), 0.01), float(a[1]) / max(float(b[1]), 0.01)))' \
    "$1" "$(median "$2")" "$(median "$3")"
}
echo "nproc $(nproc), load $(cut -d" " -f1-3 /proc/loadavg); medians of $rounds rounds"
printf '%-44s %8s %8s %10s %8s\n' "" "wall s" "CPU s" "reads/s" "peak MB"
rm -f ./*.times
for dir in small large; do
  printf 'r1.fq r2.fq\n' >"$dir/edit_dir/files.fof"
  reads=$(($(wc -l <"$dir/solexa_dir/r1.fq") / 2))
  round=1
  while [ "$round" -le "$rounds" ]; do
    rm -f "$dir"/phdball_dir/*
    (cd "$dir/edit_dir" && measure "solexa-$dir" env HOME="$work" "$sorvel" \
      -solexa2PhdBall files.fof -phdBallFOF balls.fof)
    if [ ! -f "$dir/equal.bin" ]; then
      cat "$dir"/phdball_dir/* >"$dir/equal.bin"
    fi
    rm -f "$dir/copy.bin"
    measure "dd-$dir" dd if="$dir/equal.bin" of="$dir/copy.bin" bs=1M conv=fsync
    if command -v seqtk >/dev/null; then
      measure "seqtk-$dir" sh -c "seqtk seq -a '$dir/solexa_dir/r1.fq' >'$dir/seqtk.fa'"
    fi
    round=$((round + 1))
  done
  rm -f "$dir/copy.bin" "$dir/seqtk.fa"
  report "-solexa2PhdBall, $dir ($reads reads)" "solexa-$dir" "$reads"
  report "dd conv=fsync of $(($(wc -c <"$dir/equal.bin") / 1000000)) MB (the balls' size)" "dd-$dir" 0
  if [ -f "seqtk-$dir.times" ]; then
    report "seqtk seq -a of the forward file" "seqtk-$dir" "$((reads / 2))"
  fi
  ratio "-solexa2PhdBall / dd of the balls' size, $dir" "solexa-$dir" "dd-$dir"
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
round=1
while [ "$round" -le "$rounds" ]; do
  rm -f large/phdball_dir/sam.ball
  measure sam2Trindle env HOME="$work" "$sorvel" -sam2Trindle -samFile "$sam" \
    -phdBall "$work/large/phdball_dir/sam.ball" -chem solexa -alignmentFile "$work/large/aligned.txt"
  measure samtools samtools view -o "$work/large/view.sam" "$sam"
  round=$((round + 1))
done
rm -f large/phdball_dir/sam.ball large/view.sam
report "-sam2Trindle ($records records)" sam2Trindle "$records"
report "samtools view (SAM text to SAM text)" samtools "$records"
ratio "-sam2Trindle / samtools view" sam2Trindle samtools
