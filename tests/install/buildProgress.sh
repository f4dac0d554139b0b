#!/usr/bin/env bash
# scripts/setup's progress lines from ninja's output: the build's own count
# only, not ninja's check of the source folders before it.
# usage: buildProgress.sh FILTER
set -euo pipefail
filter=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
{
  echo "[0/2] Re-checking globbed directories..."
  for i in $(seq 1 1062); do echo "[$i/1062] Building CXX object src/x$i.o"; done
} >"$log"
got=$("$filter" <"$log")
# (no pipe into head or grep -q: one that ends before printf has written
# fails the pipe, and with it this script, without a word)
lines=$(wc -l <<<"$got")
first=${got%%$'\n'*}
last=${got##*$'\n'}
status=0
[ "$first" = "setup: build [1/1062]" ] || { echo "first line: $first" >&2; status=1; }
[ "$last" = "setup: build [1062/1062]" ] || { echo "last line: $last" >&2; status=1; }
# 1, then every 5 per cent (20 steps; the last one is 1062 itself)
[ "$lines" = 21 ] || { echo "$lines lines:" >&2; printf '%s\n' "$got" >&2; status=1; }
if grep -q '/2\]' <<<"$got"; then echo "ninja's folder check shown as progress" >&2; status=1; fi
# a cmake re-run inside the build (a folder changed) is not shown either
got=$(printf '[0/2] Re-checking globbed directories...\n[1/2] Re-running CMake...\n[1/40] Building a\n[40/40] Linking b\n' | "$filter")
[ "$got" = "$(printf 'setup: build [1/40]\nsetup: build [40/40]')" ] || { echo "after a re-run: $got" >&2; status=1; }
exit $status
