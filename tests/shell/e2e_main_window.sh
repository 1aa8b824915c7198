#!/usr/bin/env bash
# The real velt binary under Xvfb: answers the first question, opens a four-bar model folder
# through the folder picker, checks the main window's caption, switches the language to
# English (a model whose config.ini holds language 1) and back, quits, and checks li.ini
# after each run. Keeps a screenshot of the main window.
# Usage: e2e_main_window.sh path/to/velt [screenshot.png]
set -euo pipefail
velt="$1"
shot_out="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/velt.log" ] && cat "$work/velt.log"; exit 1; }

for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" QT_QPA_PLATFORM=xcb VELT_HOME="$work/home" HOME="$work" LANG=C.UTF-8

# The model folder: a copy of the example four-bar when there is one, else a new folder
# that the open command makes from the model in memory.
model="$work/models/four_bar"
mkdir -p "$work/models"
for name in four_bar fourbar four-bar; do
  if [ -d "$src_dir/examples/$name" ]; then cp -r "$src_dir/examples/$name" "$model"; break; fi
done
mkdir -p "$model"

wait_window() {  # wait_window REGEX -> window id
  local id=""
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

keys_to() {  # keys_to WINDOW KEY...
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
  shift
  xdotool key --delay 100 "$@"
}

start_velt() {
  "$velt" >"$work/velt.log" 2>&1 &
  pid=$!
}

wait_exit() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || { pid=""; return 0; }; sleep 0.1; done
  fail "velt did not quit"
}

# Answers the first question Yes and picks $model in the folder picker titled $1.
open_model() {
  local q picker
  q=$(wait_window '^VELT v\.20\.x') || fail "no first question"
  keys_to "$q" Return
  picker=$(wait_window "$1") || fail "no folder picker titled '$1'"
  xdotool windowfocus --sync "$picker" 2>/dev/null || true
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$model"
  sleep 0.3
  xdotool key Return
  sleep 0.5
  # A picker that only went into the folder is confirmed once more.
  if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
    p2=$(xdotool search --onlyvisible --name "$1" | head -1)
    keys_to "$p2" Return
  fi
}

# Quits: the save question No, the quit question Yes.
quit_velt() {
  local main q
  main=$(wait_window '^ VELT v\.23') || fail "no main window to quit"
  keys_to "$main" alt+F4
  q=$(wait_window '^VELT v\.20\.x') || fail "no save question"
  keys_to "$q" Escape
  sleep 0.5
  q=$(wait_window '^VELT v\.20\.x') || fail "no quit question"
  keys_to "$q" Return
  wait_exit
}

ru_picker='^Выбор папки данных векторной модели'
en_picker='^Selecting the vector model data folder'

# Run 1: Russian start, open the four-bar, check the caption, quit.
start_velt
open_model "$ru_picker"
main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "caption not set by opening the model"
caption=$(xdotool getwindowname "$main")
echo "caption: $caption"
case "$caption" in
  *". $model") ;;
  *) fail "caption does not end with the model folder: $caption" ;;
esac
[ -f "$model/config.ini" ] || fail "model folder has no config.ini"
sleep 1
import -display "$display" -window root "$work/shot.png"
colours=$(convert "$work/shot.png" -format '%k' info:)
[ "$colours" -gt 2 ] || fail "screenshot is blank"
[ -n "$shot_out" ] && cp "$work/shot.png" "$shot_out"
quit_velt
[ "$(tr -d '\r\n' < "$work/home/li.ini")" = "0" ] || fail "li.ini after run 1: $(cat "$work/home/li.ini")"
grep -q $'\r$' "$work/home/li.ini" || fail "li.ini has no CR LF line end"

# Run 2: the model's language becomes English; quitting writes it to li.ini.
sed -i '38s/.*/1\r/' "$model/config.ini"
start_velt
open_model "$ru_picker"
wait_window '^ VELT v\.23\.03\.14 ' >/dev/null || fail "model not opened in run 2"
quit_velt
[ "$(tr -d '\r\n' < "$work/home/li.ini")" = "1" ] || fail "li.ini after run 2: $(cat "$work/home/li.ini")"

# Run 3: the program starts in English (the picker's title says so); back to Russian.
sed -i '38s/.*/0\r/' "$model/config.ini"
start_velt
open_model "$en_picker"
wait_window '^ VELT v\.23\.03\.14 ' >/dev/null || fail "model not opened in run 3"
quit_velt
[ "$(tr -d '\r\n' < "$work/home/li.ini")" = "0" ] || fail "li.ini after run 3: $(cat "$work/home/li.ini")"
echo "e2e main window: ok"
