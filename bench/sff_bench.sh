#!/bin/sh
# -sff2PhdBall on 100,000 454 reads (the ten real records of
# tests/data/conversions repeated under new names, written by Biopython's
# SFF writer) against Biopython's SFF parse of the same file: wall time and
# peak memory of each and their ratio. sorvel's run includes the linker
# search and the screening of the unpaired reads by the screening script's
# stand-in (trindle against the linkers and pUC18).
# Usage: bench/sff_bench.sh <build dir> [work dir]
set -eu
build=$(readlink -f "$1")
work=${2:-/tmp/sorvelSffBench}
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
measure() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  read -r seconds kilobytes <"$work/time.txt"
  printf '%-44s %8.2f s %6d MB\n' "$name" "$seconds" $((kilobytes / 1024))
  echo "$seconds" >"$work/last.txt"
}
echo "nproc $(nproc)"
rm -f out.ball
(cd edit_dir && measure "sorvel -sff2PhdBall (100,000 reads)" env HOME="$work" SORVEL_HOME="$build" \
  "$build/src/program/sorvel" -sff2PhdBall ../reads.sff -phdBall ../out.ball)
sorvelSeconds=$(cat last.txt)
measure "sorvel's SFF reader alone (sffDump -count)" "$build/tests/conversions/sffDump" -count reads.sff
measure "Biopython SeqIO.parse(sff), all reads" /usr/bin/python3 -c '
import sys
from Bio import SeqIO
n = sum(len(r.seq) for r in SeqIO.parse(sys.argv[1], "sff"))' reads.sff
bioSeconds=$(cat last.txt)
python3 -c "print('-sff2PhdBall / Biopython parse: %.2f' % ($sorvelSeconds / max($bioSeconds, 0.01)))"
echo "$(grep -c '^BEGIN_SEQUENCE' out.ball) entries written"
