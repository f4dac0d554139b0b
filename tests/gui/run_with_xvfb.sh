#!/bin/sh
# Runs a program under a private Xvfb server. The server picks a free
# display number itself (-displayfd), so parallel runs never share one.
# Usage: run_with_xvfb.sh [--window-manager] [--depth N] <program> [arguments...]
# With --window-manager a small real window manager (openbox) runs on the
# server too, so that placement, transient boxes and close requests go
# through one as they do on a desktop. --depth 8 gives a screen of 8 planes
# whose default visual is PseudoColor, one colormap of 256 cells that the
# clients share (24 planes, TrueColor, by default). The server never
# resets when its last client leaves (-noreset): the probe that sees it up, or a program
# that ends, must not take it away under the next one starting.
set -u
window_manager=""
depth=24
while :; do
  case "${1:-}" in
    --window-manager) window_manager=openbox; shift ;;
    --depth) depth="$2"; shift 2 ;;
    *) break ;;
  esac
done
number_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset 5>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
wm_home=""
trap 'if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$number_file"; if [ -n "$wm_home" ]; then rm -rf "$wm_home"; fi' EXIT INT TERM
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
if [ -n "$window_manager" ]; then
  if ! command -v "$window_manager" >/dev/null 2>&1; then
    echo "$window_manager is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
  # a home of its own: no user configuration changes how it places windows
  wm_home=$(mktemp -d)
  # Wait (at most about 20 s) until it manages the screen. One that ends
  # before managing it (its connection refused on a loaded machine) is
  # started again, three times at most.
  start_window_manager() {
    HOME="$wm_home" XDG_CONFIG_HOME="$wm_home" DISPLAY=":$(cat "$number_file")" \
      "$window_manager" --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
  }
  start_window_manager
  starts=1
  tries=0
  until DISPLAY=":$(cat "$number_file")" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      wait "$wm_pid" 2>/dev/null
      starts=$((starts + 1))
      if [ "$starts" -gt 3 ]; then
        echo "$window_manager did not start" >&2
        exit 1
      fi
      start_window_manager
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ]; then
      echo "$window_manager did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
  # The window manager names its check window some time before it handles
  # map requests, and a window mapped in between is never shown. A probe
  # window is mapped until the window manager has taken it on (set its
  # WM_STATE); one left unmapped for 3 s is made again, about 30 s in all.
  probe_name="window-manager-probe-$$"
  probe_pid=""
  trap 'if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null; fi; if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$number_file"; if [ -n "$wm_home" ]; then rm -rf "$wm_home"; fi' EXIT INT TERM
  probes=0
  managed=""
  while [ -z "$managed" ] && [ "$probes" -lt 10 ]; do
    probes=$((probes + 1))
    DISPLAY=":$(cat "$number_file")" xmessage -name "$probe_name" -title "$probe_name" -timeout 60 probe >/dev/null 2>&1 &
    probe_pid=$!
    tries=0
    while [ "$tries" -lt 60 ]; do
      if DISPLAY=":$(cat "$number_file")" xprop -name "$probe_name" WM_STATE 2>/dev/null | grep -q 'window state'; then
        managed=yes
        break
      fi
      tries=$((tries + 1))
      sleep 0.05
    done
    kill "$probe_pid" 2>/dev/null
    wait "$probe_pid" 2>/dev/null
    probe_pid=""
    if [ -z "$managed" ]; then
      echo "$window_manager left its probe window unmapped (probe $probes)" >&2
    fi
  done
  if [ -z "$managed" ]; then
    echo "$window_manager does not take on windows" >&2
    exit 1
  fi
  export SORVEL_TEST_WINDOW_MANAGER="$window_manager"
fi
DISPLAY=":$(cat "$number_file")" "$@"
