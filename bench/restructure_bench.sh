#!/bin/sh
# -removeReads (1% of the reads, default settings: removed together, the
# rest broken where no aligned read remains) and -shallowerDepth on
# generated projects of 10,000 and 100,000 reads (100 contigs), against the
# load and save alone (-complementContigs with an empty list): wall time and
# peak memory, so that the growth from 10,000 to 100,000 reads shows.
# Usage: bench/restructure_bench.sh <sorvel> <make-sample-project> [work dir]
set -eu
sorvel=$(readlink -f "$1")
maker=$(readlink -f "$2")
work=${3:-/tmp/sorvelRestructureBench}
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes <time.txt
  printf '%-44s %8.2f s %8d MB\n' "$name" "$seconds" $((kilobytes / 1024))
}
echo "nproc $(nproc)"
for reads in 10000 100000; do
  project="$work/p$reads"
  if [ ! -f "$project/edit_dir/sample.fasta.screen.ace.1" ]; then
    rm -rf "$project"
    "$maker" --out "$project" --reads "$reads" --contigs 100 --no-chromats >/dev/null
  fi
  cd "$project/edit_dir"
  mkdir -p home
  rm -f sample.fasta.screen.ace.[2-9] *.out ../phdball_dir/phd.ball.[2-9]
  grep '^RD ' sample.fasta.screen.ace.1 | awk 'NR % 100 == 0 { print $2 }' >remove.txt
  : >none.txt
  echo "$reads reads, $(wc -l <remove.txt) to remove"
  measure "  load and save (-complementContigs, none)" env HOME="$PWD/home" "$sorvel" -complementContigs none.txt \
    -ace sample.fasta.screen.ace.1 -newAceFileName base.ace
  measure "  -removeReads" env HOME="$PWD/home" "$sorvel" -removeReads remove.txt -ace sample.fasta.screen.ace.1 \
    -newAceFileName removed.ace
  measure "  -shallowerDepth" env HOME="$PWD/home" "$sorvel" -shallowerDepth -ace sample.fasta.screen.ace.1 \
    -newAceFileName shallower.ace
  rm -f base.ace* removed.ace* shallower.ace* ../phdball_dir/phd.ball.[2-9]
done
