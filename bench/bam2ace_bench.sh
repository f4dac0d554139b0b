#!/bin/sh
# -bam2Ace over three 50 kb regions at 30x against samtools view of the same
# regions: wall time and peak memory of each. The project (a random 200 kb
# reference, 30x of simulated 100-base pairs with planted variants, mapped
# with bwa mem) is made once in the work directory.
# Usage: bench/bam2ace_bench.sh <sorvel> [work dir] [coverage]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelBam2AceBench}
coverage=${3:-30}
here=$(dirname "$(readlink -f "$0")")
if [ ! -f "$work/a.bam.bai" ]; then
  python3 "$here/../tools/simulate-reads/simulate_reads.py" --out "$work" --length 200000 \
    --coverage "$coverage" --snps 80 --indels 40 --threads "$(nproc)"
fi
cd "$work"
printf 'BEGIN_SEQ_FASTA\nchr1 ref.fa\nEND_SEQ_FASTA\nchr1 10001 60000\nchr1 75001 125000\nchr1 140001 190000\n' \
  >three.regions
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes <time.txt
  printf '%-44s %8.2f s %8d MB\n' "$name" "$seconds" $((kilobytes / 1024))
}
echo "nproc $(nproc); $(samtools view -c a.bam chr1:10001-60000 chr1:75001-125000 chr1:140001-190000) records in the regions"
rm -rf run
measure "sorvel -bam2Ace" env HOME="$work" "$sorvel" -bam2Ace -bamFile a.bam -regionsFile three.regions \
  -dir run
measure "samtools view (SAM text)" samtools view -o view.sam a.bam chr1:10001-60000 chr1:75001-125000 \
  chr1:140001-190000
measure "samtools view -b" samtools view -b -o view.bam a.bam chr1:10001-60000 chr1:75001-125000 \
  chr1:140001-190000
echo "$(grep -c '^AF ' run/edit_dir/*.ace) reads placed in $(grep -c '^CO ' run/edit_dir/*.ace) contigs"
