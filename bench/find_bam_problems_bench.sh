#!/bin/sh
# -findBamProblems against samtools depth -a and samtools mpileup on the same
# BAM file: wall time and peak memory of each. The project (a random 5 Mb
# reference, 30x of simulated 100-base pairs with planted variants, mapped
# with bwa mem) is made once in the work directory.
# Usage: bench/find_bam_problems_bench.sh <sorvel> [work dir] [length] [coverage]
set -eu
sorvel=$(readlink -f "$1")
work=${2:-/tmp/sorvelFindBamProblemsBench}
length=${3:-5000000}
coverage=${4:-30}
here=$(dirname "$(readlink -f "$0")")
if [ ! -f "$work/a.bam.bai" ]; then
  python3 "$here/../tools/simulate-reads/simulate_reads.py" --out "$work" --length "$length" \
    --coverage "$coverage" --snps $((length / 2500)) --indels $((length / 5000)) --threads "$(nproc)"
fi
cd "$work"
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes <time.txt
  printf '%-40s %8.2f s %8d MB\n' "$name" "$seconds" $((kilobytes / 1024))
}
echo "nproc $(nproc); $(samtools view -c a.bam) records; reference $length bases"
measure "sorvel -findBamProblems" env HOME="$work" "$sorvel" -findBamProblems -bamFile a.bam \
  -referenceFOF refs.fof -nav p.txt
measure "samtools depth -a" samtools depth -a -J a.bam
measure "samtools mpileup" samtools mpileup -B -Q 30 -d 0 -x -f ref.fa a.bam
echo "$(grep -vc '^@' p.txt) problem regions, $(wc -l <variants.txt) planted variants"
