#!/bin/sh
# Runs a program under a private Xvfb server on a free display number.
# Usage: run_with_xvfb.sh <program> [arguments...]
set -u
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
  n=$((n + 1))
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT INT TERM
# Wait (at most about 10 s) until the server answers.
tries=0
until xdpyinfo -display ":$n" >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    # Another server may have taken the number meanwhile: try the next one.
    echo "Xvfb did not start on :$n" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$n" "$@"
