#!/bin/sh
# -compareTarvex on both mappers' outputs of simulated 76-base pairs (bwa
# mem's SAM lines and the tarvex stand-in's pair lines of the same mapping,
# made by tests/genome/make_mapper_pair.py over a random 5 Mb genome): wall
# time and peak memory at each number of pairs given, to show the growth.
# The data of each size is made once in the work directory.
# Usage: bench/compare_tarvex_bench.sh <sorvel> [work dir] [pairs ...]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelCompareTarvexBench}
shift $(($# < 2 ? $# : 2))
sizes=${*:-100000 1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
for n in $sizes; do
  d="$work/pairs$n"
  if [ ! -f "$d/same.tvout" ]; then
    python3 "$here/tests/genome/make_mapper_pair.py" "$here/tools/stand-ins/tarvex/make_tarvex_output.py" \
      "$d" "$n" 7 5000000
  fi
  mkdir -p "$d/run"
  cd "$d/run"
  /usr/bin/time -f "%e %M" -o time.txt "$sorvel" -compareTarvex -referenceFOF ../ref.fof \
    -exomicRegionsFile ../exons.txt -tarvoutFile ../same.tvout -samFile ../bwa.sam >report.txt 2>log.txt
  read -r seconds kb <time.txt
  echo "$n pairs: $seconds s, peak memory $((kb / 1024)) MB ($(grep -c '' ../bwa.sam) SAM lines)"
done
