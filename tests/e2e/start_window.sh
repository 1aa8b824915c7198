#!/usr/bin/env bash
# Starts the real velt binary under Xvfb with a fresh program folder, waits for its
# main window, takes a screenshot of it and checks that the program folder was
# made. Usage: start_window.sh path/to/velt
set -euo pipefail
velt="$1"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb
nap 0.5
start_velt

win=""
for _ in $(seq 100); do
  # The main window: the largest visible window whose title names the program (the
  # first question box is visible too, and smaller).
  win=""
  best=0
  for w in $(xdotool search --onlyvisible --name 'VELT|ВЕЛТ' 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null || echo WIDTH=0 HEIGHT=0)"
    if [ $((WIDTH * HEIGHT)) -gt "$best" ]; then best=$((WIDTH * HEIGHT)); win=$w; fi
  done
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "velt exited early"; cat "$work/velt.log"; exit 1; }
  nap 0.2
done
[ -n "$win" ] || { echo "no main window"; cat "$work/velt.log"; exit 1; }
echo "window: $(xdotool getwindowname "$win")"

nap 1
import -display "$display" -window "$win" "$work/shot.png"
size=$(convert "$work/shot.png" -format '%w %h' info:)
mean=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info:)
echo "window picture: $size, mean brightness $mean/1000"
read -r w h <<<"$size"
[ "$w" -ge 400 ] && [ "$h" -ge 300 ] || { echo "window too small"; exit 1; }
[ "$mean" -gt 50 ] || { echo "window picture is black"; exit 1; }
[ -d "$work/home" ] || { echo "program folder not created"; exit 1; }
if [ -n "${VELT_SCREENSHOT:-}" ]; then cp "$work/shot.png" "$VELT_SCREENSHOT"; fi
echo "e2e start: ok"
