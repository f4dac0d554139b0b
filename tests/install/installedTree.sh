#!/bin/sh
# The finishing path on the MIRA project of tests/data, run as a user runs
# it: once with the build directory as SORVEL_HOME and once with the tree
# that "cmake --install" makes, each from a home without settings files and
# with nothing but SORVEL_HOME telling where the installation is:
# -pelorun, -autoPCRAmplify on one gap, -fixContigEnds on one end (its
# repair script must run), -sff2PhdBall with its screening, and the primer
# window (on the private X server this script runs under).
# usage: installedTree.sh CMAKE BUILD_DIR DATA_DIR TREE_CHECK PRIMER_DRIVER
set -u
cmake=$1 build=$2 data=$3 treeCheck=$4 primerDriver=$5
work=$(mktemp -d /tmp/sorvelInstalledXXXXXX)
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

# one run mode in the project's edit_dir: status 0, else its output
runMode() {
  name=$1
  shift
  if ! (cd "$project/edit_dir" && "$sorvel" "$@" >"$work/$name.out" 2>&1); then
    tail -30 "$work/$name.out" >&2
    fail "$label: sorvel $* (status not 0)"
    return 1
  fi
  return 0
}

for tree in "$build" "$work/prefix"; do
  label="SORVEL_HOME=$tree"
  sorvel=$tree/bin/sorvel
  project=$work/project
  rm -rf "$project" "$work/home"
  cp -r "$data/mira_arab" "$project"
  mkdir -p "$work/home"
  export HOME="$work/home" SORVEL_HOME="$tree"
  unset SORVEL_PARAMETERS

  SORVEL_TREE_UNDER_TEST=$tree "$treeCheck" >"$work/tree.out" 2>&1 || {
    cat "$work/tree.out" >&2
    fail "$label: the tree lacks files the settings name"
  }

  if runMode pelorun -pelorun -ace arab.ace; then
    out=$project/edit_dir/$(head -1 "$project/edit_dir/pelorun.fof")
    grep -q 'univ\|custom' "$out" || fail "$label: -pelorun chose no experiment ($out)"
  fi

  # the gap between the two largest contigs: a primer near the end of one,
  # one near the start of the other
  echo "gap1 arab_c1 6500-6900 -> arab_c3 100-500 <- smallest" >"$project/edit_dir/gap.txt"
  if runMode autoPCRAmplify -autoPCRAmplify gap.txt -ace arab.ace; then
    out=$project/edit_dir/$(head -1 "$project/edit_dir/autoPCRAmplify.fof")
    grep -q '^PRIMER_PAIR {' "$out" || fail "$label: -autoPCRAmplify found no primer pair for gap1 ($out)"
  fi

  echo "arab_c2 right" >"$project/edit_dir/ends.txt"
  if runMode fixContigEnds -fixContigEnds -ace arab.ace -contigEndsFOF ends.txt; then
    grep -q "about to run: $tree/bin/drolvane.perl" "$work/fixContigEnds.out" ||
      fail "$label: -fixContigEnds did not run $tree/bin/drolvane.perl"
    [ -s "$project/edit_dir/arab.ace.1" ] || fail "$label: -fixContigEnds wrote no arab.ace.1"
  fi

  cp "$data/realdata/sff/E3MFGYR02_random_10_reads.sff" "$project/reads.sff"
  if runMode sff2PhdBall -sff2PhdBall ../reads.sff -phdBall ../reads.ball; then
    grep -q "$tree/bin/munkett.perl" "$work/sff2PhdBall.out" ||
      fail "$label: -sff2PhdBall did not screen with $tree/bin/munkett.perl"
    [ "$(grep -c '^BEGIN_SEQUENCE' "$project/reads.ball")" -gt 0 ] || fail "$label: -sff2PhdBall wrote no reads"
  fi

  SORVEL_UNDER_TEST=$sorvel SORVEL_HOME_UNDER_TEST=$tree SORVEL_PROJECT_UNDER_TEST=$project \
    "$primerDriver" >"$work/primer.out" 2>&1 || {
    grep -A4 "Failure" "$work/primer.out" | cut -c1-300 | head -30 >&2
    grep -v "^read phd files" "$work/primer.out" | tail -20 >&2
    fail "$label: the primer window"
  }
done

[ "$failures" -eq 0 ] || exit 1
echo "every mode ran with status 0 from the build tree and from the installed tree"
