#!/bin/sh
# -fixContigEnds timed end by end, with the repair script's stand-in that
# assembles with MIRA. Two projects:
#  - by default, 20 contig ends (both ends of the first 10 contigs) of the
#    generated 100,000-read project (200 contigs); the consensus qualities of
#    the last 400 bases at both ends of those contigs are lowered to 5, so
#    that their high-quality segments end there and the reads over those
#    bases stick out of them (the generator's reads reach little past its
#    contig ends);
#  - with --project DIR, every contig end of an existing project (DIR holds
#    edit_dir/ with one ace file, and phdball_dir/ or phd_dir/), such as
#    tests/data/mira_arab.
# Printed: wall time and peak memory of the run, and per contig end that ran
# the script: sorvel's own time before it (from the end of the script
# before, or the start), the script's wall time and the part of it spent in
# MIRA (`mira`, which runs miraconvert itself), the rest (perl) and its
# processor time (MIRA's included); then the totals, sorvel's
# own time being the wall time during which no script ran, and the
# processor time of sorvel itself and of the scripts. The script and
# MIRA are timed by wrappers; calls of trindle (which the mode does not
# need) are counted the same way. The run's log and new ace file are kept in
# the work dir (run.log, the edit_dir), for comparing two builds.
# Usage: bench/fix_contig_ends_bench.sh <sorvel> <make-sample-project> <drolvane.perl> [work dir]
#        bench/fix_contig_ends_bench.sh --project <project dir> <sorvel> <drolvane.perl> [work dir]
set -eu
project=
if [ "${1:-}" = "--project" ]; then
  project=$(readlink -f "$2")
  sorvel=$(readlink -f "$3")
  script=$(readlink -f "$4")
  work=${5:-/tmp/sorvelFixContigEndsBench.$(basename "$project")}
else
  sorvel=$(readlink -f "$1")
  generator=$(readlink -f "$2")
  script=$(readlink -f "$3")
  work=${4:-/tmp/sorvelFixContigEndsBench}
fi
mira=${SORVEL_MIRA:-$(command -v mira || echo mira)}
trindle=$(dirname "$sorvel")/trindle
mkdir -p "$work/home/bin"
rm -f "$work/script-times.txt" "$work/mira-times.txt" "$work/trindle-times.txt"
# the script, MIRA and trindle, each call timed: "<stem> <start> <end>",
# the script's with its processor time (user and system, MIRA's included)
cat >"$work/home/bin/drolvane.perl" <<SCRIPT
#!/bin/sh
start=\$(date +%s.%N)
cpu=\$(mktemp)
BENCH_STEM=\$(basename "\$1" .fasta) SORVEL_MIRA="$work/home/bin/mira-timed" /usr/bin/time -f "%U %S" -o "\$cpu" \\
  "$script" "\$@"
status=\$?
echo "\$(basename "\$1" .fasta) \$start \$(date +%s.%N) \$(awk 'END {print \$1 + \$2}' "\$cpu")" >>"$work/script-times.txt"
rm -f "\$cpu"
exit \$status
SCRIPT
cat >"$work/home/bin/mira-timed" <<SCRIPT
#!/bin/sh
start=\$(date +%s.%N)
"$mira" "\$@"
status=\$?
echo "\${BENCH_STEM:-?} \$start \$(date +%s.%N)" >>"$work/mira-times.txt"
exit \$status
SCRIPT
cat >"$work/home/bin/trindle" <<SCRIPT
#!/bin/sh
start=\$(date +%s.%N)
"$trindle" "\$@"
status=\$?
echo "trindle \$start \$(date +%s.%N)" >>"$work/trindle-times.txt"
exit \$status
SCRIPT
chmod +x "$work/home/bin/drolvane.perl" "$work/home/bin/mira-timed" "$work/home/bin/trindle"

if [ -n "$project" ]; then
  rm -rf "$work/project"
  mkdir -p "$work/project"
  cp -r "$project/edit_dir" "$work/project/"
  for d in phdball_dir phd_dir chromat_dir; do
    [ -d "$project/$d" ] && cp -r "$project/$d" "$work/project/"
  done
  chmod -R u+w "$work/project"
  cd "$work/project/edit_dir"
  ace=$(ls *.ace | head -1)
  set -- -fixContigEnds -ace "$ace"
  label="-fixContigEnds, every end, $(basename "$project")"
else
  if [ ! -f "$work/big/edit_dir/sample.fasta.screen.ace.1" ]; then
    "$generator" --out "$work/big" --reads 100000 --contigs 200 --read-length 700 --no-chromats >/dev/null
  fi
  cd "$work/big/edit_dir"
  rm -f sample.fasta.screen.ace.[2-9]* lowered.ace.[1-9]* lowered.ace.*.out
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
  set -- -fixContigEnds -ace lowered.ace -contigEndsFOF ends.txt
  label="-fixContigEnds, 20 ends, 100,000 reads"
fi
echo "nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
runStart=$(date +%s.%N)
/usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" env HOME="$work/home" SORVEL_HOME="$work/home" "$sorvel" \
  "$@" >"$work/run.log" 2>&1 || true
runEnd=$(date +%s.%N)
read -r seconds kilobytes user system <"$work/time.txt"
out=$(ls -t "$(pwd)"/*.out | head -1)
cp "$out" "$work/run-output.txt"
touch "$work/script-times.txt" "$work/mira-times.txt" "$work/trindle-times.txt"
printf '%-52s %8.2f s %8d MB\n' "$label" "$seconds" $((kilobytes / 1024))
python3 - "$runStart" "$runEnd" "$user" "$system" "$work/script-times.txt" "$work/mira-times.txt" "$work/trindle-times.txt" "$out" <<'PY'
import sys
start, end = float(sys.argv[1]), float(sys.argv[2])
cpu = float(sys.argv[3]) + float(sys.argv[4])  # sorvel's and its children's
def calls(path):
    return [(w[0], float(w[1]), float(w[2])) for w in (l.split() for l in open(path)) if len(w) >= 3]
scripts = sorted(calls(sys.argv[5]), key=lambda c: c[1])
cpuOf = {w[0]: float(w[3]) for w in (l.split() for l in open(sys.argv[5])) if len(w) == 4}
scriptCpu = sum(cpuOf.values())
mira = {}
for stem, a, b in calls(sys.argv[6]):
    mira[stem] = mira.get(stem, 0.0) + b - a
trindle = calls(sys.argv[7])
log = open(sys.argv[8]).read()
print("%-34s %9s %9s %9s %9s %9s" % ("contig end (script calls)", "sorvel s", "script s", "MIRA s", "perl s",
                                     "CPU s"))
last = start
for stem, a, b in scripts:
    side, rest = stem.split("_", 1)
    contig = rest.rsplit("_", 1)[0]
    m = mira.get(stem, 0.0)
    print("%-34s %9.2f %9.2f %9.2f %9.2f %9.2f" % (contig + " " + side, max(0.0, a - last), b - a, m, b - a - m,
                                                 cpuOf.get(stem, 0.0)))
    last = max(last, b)
# sorvel's own time: when no script ran
busy, cover = 0.0, None
for stem, a, b in scripts:
    if cover and a <= cover[1]:
        cover = (cover[0], max(cover[1], b))
    else:
        if cover:
            busy += cover[1] - cover[0]
        cover = (a, b)
if cover:
    busy += cover[1] - cover[0]
ends = log.count("\nworking on ") + log.startswith("working on ")
print("%-34s %9.2f" % ("after the last script (saving)", end - last))
print("ends worked on %d, script calls %d, joined %d, refused %d, trindle calls %d" % (
    ends, len(scripts), log.count("joining big contig"),
    sum(1 for l in log.split("\n") if l.startswith("cannot use miniassembly")), len(trindle)))
print("total %.2f s: sorvel alone %.2f s, scripts %.2f s (summed %.2f s, MIRA %.2f s)" % (
    end - start, end - start - busy, busy, sum(b - a for _, a, b in scripts), sum(mira.values())))
print("processor time: sorvel's own %.2f s, the scripts' %.2f s" % (cpu - scriptCpu, scriptCpu))
PY
