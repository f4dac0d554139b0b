#!/bin/sh
# Adding reads to the generated 100,000-read project: -addNewReadsFromPhdBall
# (which runs the comparison program's stand-in, timed again on its own so
# that its share can be told apart) and -addReads (alignments made
# beforehand, no outside program), for 1,000 and 10,000 reads simulated at
# known places; -complementContigs with an empty list gives the cost of
# loading and saving the project alone. Wall time and peak memory of each.
# Usage: bench/add_reads_bench.sh <build dir> [work dir] [reads in project]
set -eu
build=$(readlink -f "$1")
work=${2:-/tmp/sorvelAddReadsBench}
projectReads=${3:-100000}
here=$(dirname "$(readlink -f "$0")")
sorvel=$build/src/app/sorvel
[ -x "$sorvel" ] || sorvel=$build/src/program/sorvel
mkdir -p "$work"
if [ ! -f "$work/project/edit_dir/sample.fasta.screen.ace.1" ]; then
  "$build/tools/make-sample-project/make-sample-project" --out "$work/project" --reads "$projectReads" \
    --contigs 100 --no-chromats >/dev/null
fi
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" ||
    { echo "$name failed"; tail -5 "$work/err.txt"; exit 1; }
  read -r seconds kilobytes <"$work/time.txt"
  printf '%-58s %8.2f s %8d MB\n' "$name" "$seconds" $((kilobytes / 1024))
}
echo "nproc $(nproc); project of $projectReads reads in 100 contigs"
cd "$work/project/edit_dir"
printf 'sorvel.fullPathnameOfTrindle: %s/bin/trindle\nsorvel.addNewReadsCleanUpTemporaryFiles: false\n' "$build" \
  >.sorvelrc
: >empty.list
rm -f sample.fasta.screen.ace.[2-9] addNewReads.* ./*.out
measure "load and save alone (-complementContigs, empty list)" env HOME="$work" "$sorvel" -complementContigs \
  empty.list -ace sample.fasta.screen.ace.1
for n in 1000 10000; do
  rm -rf "$work/sim$n"
  python3 "$here/../tests/addreads/simulate_added_reads.py" sample.fasta.screen.ace.1 "$work/sim$n" --reads "$n" \
    --seed "$n"
  rm -f sample.fasta.screen.ace.[2-9] addNewReads.* ./*.out
  measure "-addNewReadsFromPhdBall, $n reads (with the stand-in)" env HOME="$work" "$sorvel" \
    -addNewReadsFromPhdBall -readsList "$work/sim$n/readsList" -phdBall "$work/sim$n/reads.ball" \
    -ace sample.fasta.screen.ace.1
  measure "  of which the comparison program's stand-in, $n reads" "$build/bin/trindle" $(ls addNewReads.*.fa | grep -v allcontigs) \
    addNewReads.*.allcontigs.fa -tags -discrep_lists -masklevel 0 -minscore 25 -gap1_only -repeat_screen 2
  rm -f sample.fasta.screen.ace.[2-9] addNewReads.* ./*.out
  echo "$work/sim$n/alignments" >alignments.fof
  measure "-addReads, $n reads (alignments made beforehand)" env HOME="$work" "$sorvel" -addReads alignments.fof \
    -chem solexa -ace sample.fasta.screen.ace.1
done
