#!/bin/sh
# With SORVEL_HOME unset, sorvel takes its installation tree from where its
# executable lies: an install under a prefix other than the default, the
# build tree itself and a link to the installed executable all run the
# potential joins of -autoReport with the trindle of their own tree. A copy
# of the executable outside any tree falls back to /usr/local/genome.
# A run that needs a helper program it cannot start (missing, a directory,
# not executable) says so once, naming the program and its setting, and
# ends with status 1 before doing any of its work.
# usage: noVariable.sh CMAKE BUILD_DIR DATA_DIR
set -u
cmake=$1 build=$2 data=$3
work=$(mktemp -d /tmp/sorvelNoVariableXXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install" >&2
  exit 1
fi
unset SORVEL_HOME SORVEL_PARAMETERS
mkdir -p "$work/home"
export HOME="$work/home"

# a fresh copy of the MIRA project, its settings file holding the lines given
newProject() {
  rm -rf "$work/project"
  cp -r "$data/mira_arab" "$work/project"
  edit=$work/project/edit_dir
  printf '%s\n' "$@" >"$edit/.sorvelrc"
}

# 1. the potential joins, run by the tree's own trindle
mkdir -p "$work/links/bin"
ln -s "$work/prefix/bin/sorvel" "$work/links/bin/sorvel"
for run in "$work/prefix/bin/sorvel:$work/prefix" "$build/bin/sorvel:$build" \
  "$work/links/bin/sorvel:$work/prefix"; do
  sorvel=${run%%:*} tree=${run#*:}
  newProject "sorvel.autoReportPrintPotentialJoins: true"
  (cd "$edit" && "$sorvel" -autoReport -ace arab.ace) >"$work/run.out" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    tail -20 "$work/run.out" >&2
    fail "$sorvel -autoReport: status $status"
    continue
  fi
  grep -q "^about to run $tree/bin/trindle " "$work/run.out" || fail "$sorvel -autoReport did not run $tree/bin/trindle"
  log=$edit/$(head -1 "$edit/auto.fof")
  grep -q '^ALIGNMENT do ' "$log" || fail "$sorvel -autoReport: no join to make in $log"
  if grep -q "Something went wrong" "$log"; then
    grep "Something went wrong" "$log" | head -3 >&2
    fail "$sorvel -autoReport: trindle failed"
  fi
done

# 2. an executable outside any installation tree: the default place, which
# does not hold trindle here
mkdir -p "$work/lonely/bin"
cp "$build/bin/sorvel" "$work/lonely/bin/sorvel"
if [ ! -e /usr/local/genome/bin/trindle ]; then
  newProject "sorvel.autoReportPrintPotentialJoins: true"
  (cd "$edit" && "$work/lonely/bin/sorvel" -autoReport -ace arab.ace) >"$work/run.out" 2>&1
  status=$?
  [ "$status" -eq 1 ] || fail "a lonely executable's -autoReport: status $status, not 1"
  grep -q "/usr/local/genome/bin/trindle, named by the setting sorvel.fullPathnameOfTrindle" "$work/run.out" ||
    fail "a lonely executable's -autoReport does not name /usr/local/genome/bin/trindle: $(head -c 600 "$work/run.out")"
fi

# 3. each run mode that needs a helper program, the program unusable: the
# setting, how the program is broken, the mode's words
sorvel=$work/prefix/bin/sorvel
printf 'not a program\n' >"$work/notExecutable"
chmod 644 "$work/notExecutable"
cp "$data/realdata/sff/E3MFGYR02_random_10_reads.sff" "$work/reads.sff"
while IFS='|' read -r setting program words; do
  newProject "sorvel.$setting: $program" "sorvel.autoReportPrintPotentialJoins: true"
  echo "arab_c2_read" >"$edit/reads.txt"
  # shellcheck disable=SC2086
  (cd "$edit" && "$sorvel" $words) >"$work/run.out" 2>&1
  status=$?
  label="sorvel $words with sorvel.$setting: $program"
  [ "$status" -eq 1 ] || fail "$label: status $status, not 1"
  n=$(grep -c "needs the program $program, named by the setting sorvel.$setting, but cannot run it" "$work/run.out")
  [ "$n" -ge 1 ] || fail "$label: the message is missing: $(head -c 800 "$work/run.out")"
  [ "$n" -eq 1 ] || fail "$label: said $n times"
  ! grep -q "Something went wrong\|about to run" "$work/run.out" || fail "$label: the program was run anyway"
  # nothing saved
  for f in "$edit"/arab.ace.* "$edit"/new.ace* "$work/reads.ball"; do
    [ -e "$f" ] && fail "$label: wrote $f"
  done
done <<EOF
fullPathnameOfTrindle|$work/missing/trindle|-autoReport -ace arab.ace
fullPathnameOfTrindle|$work/prefix/bin|-autoReport -ace arab.ace
fullPathnameOfTrindle|$work/notExecutable|-addNewReadsFromPhdBall -readsList reads.txt -phdBall ../phdball_dir/phd.ball.1 -ace arab.ace -newAceFileName new.ace
fullPathnameOfFixContigEndScript|$work/missing/drolvane.perl|-fixContigEnds -ace arab.ace
fullPathnameOfAddReads2SorvelScript|$work/missing/addReads2Sorvel.perl|-addNewReads reads.txt -ace arab.ace -newAceFileName new.ace
fullPathnameOfAddReads2SorvelScript|$work/missing/addReads2Sorvel.perl|-tagSNPs reads.txt -ace arab.ace -newAceFileName new.ace
fullPathnameOfMunkettScript|$work/missing/munkett.perl|-sff2PhdBall ../../reads.sff -phdBall ../../reads.ball
fullPathnameOfOmbry|$work/missing/ombry|-singleSignal 300 -ace arab.ace
EOF

[ "$failures" -eq 0 ] || exit 1
echo "the installed tree, the build tree and a link ran with no variable; every unusable helper ended its run at once"
