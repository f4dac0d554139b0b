#!/bin/sh
# -sff2PhdBall on 100,000 454 reads (the ten real records of
# tests/data/conversions repeated under new names, written by Biopython's
# SFF writer) against Biopython's SFF parse of the same file, run one after
# the other for three rounds: the median wall time, CPU time (user + system,
# the screening's child processes included) and peak memory of each, and
# the ratio of the medians. sorvel's run includes the linker search and the
# screening of the unpaired reads by the screening script's stand-in
# (trindle against the linkers and pUC18).
# Usage: bench/sff_bench.sh <build dir> [work dir] [rounds]
set -eu
build=$(readlink -f "$1")
work=${2:-/tmp/sorvelSffBench}
rounds=${3:-3}
here=$(dirname "$(readlink -f "$0")")
mkdir -p "$work/edit_dir"
cd "$work"
if [ ! -f reads.sff ]; then
  /usr/bin/python3 -c '
import sys
from Bio import SeqIO
real = list(SeqIO.parse(sys.argv[1], "sff"))
def records():
    for n in range(100000):
        r = real[n % len(real)][:]
        r.annotations = dict(real[n % len(real)].annotations)
        r.id = "%s%06d" % (real[n % len(real)].id[:8], n)
        yield r
SeqIO.write(records(), "reads.sff", "sff")' "$here/../tests/data/conversions/E3MFGYR02_random_10_reads.sff"
fi
cat >edit_dir/.sorvelrc <<EOR
sorvel.fullPathnameOfMunkettScript: $build/bin/munkett.perl
sorvel.454LinkerSequences: $build/lib/screenLibs/sffLinkers.fa
sorvel.munkettAgainstThis: $build/lib/screenLibs/munkett.fa
EOR
# one run: appends "wall cpu MB" to $work/<key>.times
measure() {
  key=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$key failed"; exit 1; }
  read -r seconds user system kilobytes <"$work/time.txt"
  echo "$seconds $(python3 -c "print($user + $system)") $((kilobytes / 1024))" >>"$work/$key.times"
}
median() {
  python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
print(" ".join("%.2f" % statistics.median(r[i] for r in rows) for i in range(3)))' "$work/$1.times"
}
echo "nproc $(nproc), load $(cut -d" " -f1-3 /proc/loadavg)"
rm -f sorvel.times biopython.times
round=1
while [ "$round" -le "$rounds" ]; do
  rm -f out.ball
  (cd edit_dir && measure sorvel env HOME="$work" SORVEL_HOME="$build" \
    "$build/src/program/sorvel" -sff2PhdBall ../reads.sff -phdBall ../out.ball)
  measure biopython /usr/bin/python3 -c '
import sys
from Bio import SeqIO
n = sum(len(r.seq) for r in SeqIO.parse(sys.argv[1], "sff"))' reads.sff
  round=$((round + 1))
done
read -r sorvelWall sorvelCpu sorvelMB <<EOM
$(median sorvel)
EOM
read -r bioWall bioCpu bioMB <<EOM
$(median biopython)
EOM
printf '%-44s %8s %8s %8s\n' "median of $rounds rounds" "wall s" "CPU s" "peak MB"
printf '%-44s %8s %8s %8s\n' "sorvel -sff2PhdBall (100,000 reads)" "$sorvelWall" "$sorvelCpu" "$sorvelMB"
printf '%-44s %8s %8s %8s\n' "Biopython SeqIO.parse(sff), all reads" "$bioWall" "$bioCpu" "$bioMB"
python3 -c "print('-sff2PhdBall / Biopython parse: wall %.2f, CPU %.2f' % ($sorvelWall / max($bioWall, 0.01), $sorvelCpu / max($bioCpu, 0.01)))"
echo "$(grep -c '^BEGIN_SEQUENCE' out.ball) entries written"
