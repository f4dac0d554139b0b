#!/bin/sh
# -compareTarvex on both mappers' outputs of simulated 76-base pairs (bwa
# mem's SAM lines and the tarvex stand-in's pair lines of the same mapping,
# made by tests/genome/make_mapper_pair.py over a random 5 Mb genome), beside
# its peer, the mere reading of both inputs (samtools view of the SAM file,
# then wc -l of the read mapper's file). The two run alternately, 3 rounds at
# each number of pairs given; the medians of wall and CPU time, their ratio
# and the peak memory of each are printed. The data of each size is made
# once in the work directory.
# Usage: bench/compare_tarvex_bench.sh <sorvel> [work dir] [pairs ...]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelCompareTarvexBench}
shift $(($# < 2 ? $# : 2))
sizes=${*:-100000 1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=3
mkdir -p "$work"

# median of the numbers on standard input
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

for n in $sizes; do
  d="$work/pairs$n"
  if [ ! -f "$d/same.tvout" ]; then
    python3 "$here/tests/genome/make_mapper_pair.py" "$here/tools/stand-ins/tarvex/make_tarvex_output.py" \
      "$d" "$n" 7 5000000
  fi
  mkdir -p "$d/run"
  cd "$d/run"
  : >mode.txt
  : >peer.txt
  r=1
  while [ $r -le $rounds ]; do
    /usr/bin/time -f "%e %U %S %M" -a -o mode.txt "$sorvel" -compareTarvex -referenceFOF ../ref.fof \
      -exomicRegionsFile ../exons.txt -tarvoutFile ../same.tvout -samFile ../bwa.sam >report.txt 2>log.txt
    /usr/bin/time -f "%e %U %S %M" -a -o peer.txt sh -c \
      'samtools view ../bwa.sam >/dev/null && wc -l <../same.tvout >/dev/null'
    r=$((r + 1))
  done
  modeWall=$(awk '{ print $1 }' mode.txt | median)
  modeCpu=$(awk '{ print $2 + $3 }' mode.txt | median)
  modeMB=$(awk '$4 > m { m = $4 } END { printf "%d", m / 1024 }' mode.txt)
  peerWall=$(awk '{ print $1 }' peer.txt | median)
  peerCpu=$(awk '{ print $2 + $3 }' peer.txt | median)
  peerMB=$(awk '$4 > m { m = $4 } END { printf "%d", m / 1024 }' peer.txt)
  echo "$n pairs ($(grep -c '' ../bwa.sam) SAM lines), medians of $rounds rounds, load $(cut -d' ' -f1-3 /proc/loadavg):"
  echo "  -compareTarvex: $modeWall s wall, $modeCpu s CPU, peak memory $modeMB MB"
  echo "  reading both:   $peerWall s wall, $peerCpu s CPU, peak memory $peerMB MB"
  awk -v a="$modeWall" -v b="$peerWall" -v c="$modeCpu" -v e="$peerCpu" \
    'BEGIN { printf "  ratio: %.1fx wall, %.1fx CPU\n", a / b, c / e }'
done
