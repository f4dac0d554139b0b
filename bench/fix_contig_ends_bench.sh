#!/bin/sh
# -fixContigEnds on 20 contig ends (both ends of the first 10 contigs) of the
# generated 100,000-read project (200 contigs), with the repair script's
# stand-in that assembles with MIRA: wall time and peak memory of the run,
# and the assembler's share apart (the script's calls are timed one by one).
# The consensus qualities of the last 400 bases at both ends of those
# contigs are lowered to 5, so that their high-quality segments end there
# and the reads over those bases stick out of them (the generator's reads
# reach little past its contig ends).
# Usage: bench/fix_contig_ends_bench.sh <sorvel> <make-sample-project> <drolvane.perl> [work dir]
set -eu
sorvel=$(readlink -f "$1")
generator=$(readlink -f "$2")
script=$(readlink -f "$3")
work=${4:-/tmp/sorvelFixContigEndsBench}
mkdir -p "$work/home/bin"
# the script, timed
cat >"$work/home/bin/drolvane.perl" <<SCRIPT
#!/bin/sh
start=\$(date +%s.%N)
"$script" "\$@"
status=\$?
echo "\$start \$(date +%s.%N)" >>"$work/script-times.txt"
exit \$status
SCRIPT
chmod +x "$work/home/bin/drolvane.perl"
if [ ! -f "$work/big/edit_dir/sample.fasta.screen.ace.1" ]; then
  "$generator" --out "$work/big" --reads 100000 --contigs 200 --read-length 700 --no-chromats >/dev/null
fi
cd "$work/big/edit_dir"
rm -f sample.fasta.screen.ace.[2-9]* lowered.ace.[1-9]* "$work/script-times.txt"
if [ ! -f lowered.ace ]; then
  python3 - sample.fasta.screen.ace.1 lowered.ace <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
out, i, contig = [], 0, ""
wanted = {"Contig%d" % n for n in range(1, 11)}
while i < len(lines):
    line = lines[i]
    if line.startswith("CO "):
        contig = line.split()[1]
    if line == "BQ" and contig in wanted:
        out.append(line)
        i += 1
        q = []
        while lines[i].strip():
            q += lines[i].split()
            i += 1
        for k in list(range(min(400, len(q)))) + list(range(max(0, len(q) - 400), len(q))):
            q[k] = "5"
        out += [" " + " ".join(q[k:k + 50]) for k in range(0, len(q), 50)]
        contig = ""
        continue
    out.append(line)
    i += 1
open(sys.argv[2], "w").write("\n".join(out))
PY
fi
: >ends.txt
for n in 1 2 3 4 5 6 7 8 9 10; do printf 'Contig%d right\nContig%d left\n' "$n" "$n" >>ends.txt; done
echo "nproc $(nproc)"
/usr/bin/time -f "%e %M" -o "$work/time.txt" env HOME="$work/home" SORVEL_HOME="$work/home" "$sorvel" \
  -fixContigEnds -ace lowered.ace -contigEndsFOF ends.txt >"$work/run.log" 2>&1 || true
read -r seconds kilobytes <"$work/time.txt"
script=$(awk '{s += $2 - $1} END {printf "%.2f", s}' "$work/script-times.txt")
calls=$(wc -l <"$work/script-times.txt")
printf '%-52s %8.2f s %8d MB\n' "-fixContigEnds, 20 ends, 100,000 reads" "$seconds" $((kilobytes / 1024))
printf '%-52s %8.2f s (%d calls)\n' "  of which the repair script (MIRA)" "$script" "$calls"
echo "joined ends: $(grep -c "^joining big contig" "$(ls -t lowered.ace.*.out | head -1)" || true) of 20"
