#!/bin/sh
# Runs a program under a private Xvfb server. The server picks a free
# display number itself (-displayfd), so parallel runs never share one.
# Usage: run_with_xvfb.sh <program> [arguments...]
set -u
number_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$number_file"' EXIT INT TERM
# Wait (at most about 10 s) until the server has told its number and answers.
tries=0
until [ -s "$number_file" ] && xdpyinfo -display ":$(cat "$number_file")" >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(cat "$number_file")" "$@"
