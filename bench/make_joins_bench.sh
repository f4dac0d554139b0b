#!/bin/sh
# -makeJoins on generated projects whose contigs overlap their neighbours
# (make-sample-project --planted-overlaps): wall time and peak memory of
#   1. one join of two 500 kb contigs of 10,000 reads each;
#   2. 100 joins on the 100,000-read project (200 contigs; the first 101
#      contigs chained by 100 "do" matches, each carried from join to join).
# The load and the save of the ace file are timed alone too (a run with a
# file of no "do" match), so that the joins' own share can be told.
# Usage: bench/make_joins_bench.sh <sorvel> <make-sample-project> [work dir]
set -eu
sorvel=$(readlink -f "$1")
generator=$(readlink -f "$2")
work=${3:-/tmp/sorvelMakeJoinsBench}
overlap=1000
mkdir -p "$work"
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >"$work/run.log" 2>&1 || { echo "$name failed"; tail "$work/run.log"; exit 1; }
  read -r seconds kilobytes <"$work/time.txt"
  printf '%-52s %8.2f s %8d MB\n' "$name" "$seconds" $((kilobytes / 1024))
}
# the unpadded length of each contig, in ace order: "name length"
lengths() {
  awk '/^CO /{name=$2; inco=1; n=0; next} inco && /^$/{print name, n; inco=0; next}
       inco {gsub(/\*/, ""); n += length($0)}' "$1"
}
# "do" matches of each contig with the next one (contigs $2 to $3 of the
# lengths list $1), at the ends that face each other in the scaffold: the
# right end of a contig that lies as it is, the left end of a reversed one
# (a "c" after its name in layout.txt), complemented when one of the two is
# reversed
matches() {
  awk -v from="$2" -v to="$3" -v o="$overlap" '
    FNR == NR {if ($1 == "scaffold") for (f = 3; f <= NF; f++) if ($f ~ /c$/) reversed[substr($f, 1, length($f) - 1)] = 1
               next}
    FNR == 1 {print "printPotentialJoins {"}
    {name[FNR]=$1; len[FNR]=$2}
    END {for (i = from; i < to; i++) {
           a = name[i]; b = name[i + 1]
           if (a in reversed) ea = sprintf("left 1 %d", o); else ea = sprintf("right %d %d", len[i] - o + 1, len[i])
           if (b in reversed) eb = sprintf("right %d %d", len[i + 1] - o + 1, len[i + 1]); else eb = sprintf("left 1 %d", o)
           printf "ALIGNMENT do %d 100 %s %s %s %s %s\n", o, a, ea, b, eb, (a in reversed) != (b in reversed) ? "C" : "U"
         }
         print "} printPotentialJoins"}' layout.txt "$1"
}
echo "nproc $(nproc)"

if [ ! -f "$work/two/edit_dir/sample.fasta.screen.ace.1" ]; then
  "$generator" --out "$work/two" --reads 20000 --contigs 2 --read-length 700 --depth 11 \
    --library L1:3000:300 --planted-overlaps $overlap --no-chromats >/dev/null
fi
cd "$work/two/edit_dir"
rm -f sample.fasta.screen.ace.[2-9]*
lengths sample.fasta.screen.ace.1 >lengths.txt
echo "two contigs: $(cat lengths.txt | tr '\n' ' ')"
matches lengths.txt 1 2 >joins.txt
printf 'printPotentialJoins {\n} printPotentialJoins\n' >none.txt
measure "load and save only (no do match)" env HOME="$work" "$sorvel" -makeJoins none.txt -ace sample.fasta.screen.ace.1
measure "-makeJoins: two 500 kb contigs of 10,000 reads" env HOME="$work" "$sorvel" -makeJoins joins.txt \
  -ace sample.fasta.screen.ace.1
echo "after: $(grep -c '^CO ' "$(ls -t sample.fasta.screen.ace.* | head -1)") contigs"

if [ ! -f "$work/big/edit_dir/sample.fasta.screen.ace.1" ]; then
  "$generator" --out "$work/big" --reads 100000 --contigs 200 --read-length 700 \
    --library L1:3000:300 --planted-overlaps $overlap --no-chromats >/dev/null
fi
cd "$work/big/edit_dir"
rm -f sample.fasta.screen.ace.[2-9]*
lengths sample.fasta.screen.ace.1 >lengths.txt
matches lengths.txt 1 101 >joins.txt
printf 'printPotentialJoins {\n} printPotentialJoins\n' >none.txt
measure "load and save only, 100,000 reads" env HOME="$work" "$sorvel" -makeJoins none.txt -ace sample.fasta.screen.ace.1
measure "-makeJoins: 100 matches, 100,000 reads" env HOME="$work" "$sorvel" -makeJoins joins.txt \
  -ace sample.fasta.screen.ace.1
echo "after: $(grep -c '^CO ' "$(ls -t sample.fasta.screen.ace.* | head -1)") contigs"
