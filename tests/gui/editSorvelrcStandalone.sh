#!/bin/sh
# sorvel -editSorvelrc on a private X server: the parameter editor is the
# program's only window, titled "Edit     sorvelrc"; its Dismiss button
# (clicked where the window's geometry puts it) ends the program with
# status 0. With "close" after the program, the window is closed through
# the window manager instead (Alt+F4, openbox's key for it), which must do
# what Dismiss does. Run by run_with_xvfb.sh with the program as its
# argument (and --window-manager for "close").
set -u
sorvel=$1
how=${2:-dismiss}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
HOME=$dir SORVEL_HOME=$dir "$sorvel" -editSorvelrc >"$dir/out" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Edit     sorvelrc" | head -1)
if [ -z "$window" ]; then echo "no window titled 'Edit     sorvelrc'"; kill $pid; exit 1; fi
sleep 2
if [ "$how" = close ]; then
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
else
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Dismiss: 84% to 96% of the width, 10 pixels above the bottom edge
  xdotool mousemove $((X + WIDTH * 90 / 100)) $((Y + HEIGHT - 22)) click 1
fi
# (up to 30 s: a sanitizer build on busy cores takes seconds to end)
for i in $(seq 300); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "the $how did not end the program"; kill $pid; exit 1; fi
wait $pid
status=$?
echo "status $status"
[ "$status" = 0 ]
