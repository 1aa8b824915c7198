#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a new, empty model folder (Yes to making a model
# there), builds the four-bar of examples/four_bar in the kinematic model editor with the
# keyboard (one contour of four vectors, the two angles of the coupler and the rocker as the
# contour's functions; the crank angle is the model's argument, 0 in a new model; letters
# typed into a length cell first give one message box), saves,
# quits, and compares the saved model record and vector table with the example's field by
# field. Then opens the folder again, once in Russian and once in English, shows the editor
# and keeps a picture of each: PREFIX_ru.png, PREFIX_en.png.
# Usage: e2e_kinem_mod.sh path/to/velt path/to/compare_model_fields [PREFIX]
set -euo pipefail
velt="$1"
compare="$2"
shot_prefix="${3:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
start_xvfb 1600x1200

model="$work/models/fourbar_new"
mkdir -p "$model"

keys() {  # keys KEY... to the focused window, slowly enough for the handlers
  xdotool key --delay 150 "$@"
  nap 0.3
}

typed() {  # typed TEXT
  xdotool type --delay 60 "$1"
  nap 0.2
}

# Answers the first question Yes and picks the model folder in the picker titled $1.
open_model() { open_model_folder "$1" "$model"; }

main_window() { wait_window '^ VELT v\.23\.03\.14 ' || fail "no main window with the model"; }

# Opens the editor (Ctrl+3) in the focused main window.
open_editor() {
  local main
  main=$(main_window)
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  nap 0.3
  keys ctrl+3
  nap 2
}

shoot_main() {  # shoot_main NAME: the main window with the editor in it
  local main
  # The window found may be replaced while the model opens: look it up again and retry.
  for _ in 1 2 3 4 5; do
    main=$(main_window)
    if capture "$main" 2>/dev/null && [ "$colours" -gt 2 ]; then
      [ -n "$shot_prefix" ] && cp "$work/shot.png" "$shot_prefix$1"
      return 0
    fi
    nap 1
  done
  fail "no screenshot $1 (or only a blank one)"
}

ru_picker='^Выбор папки данных векторной модели'
en_picker='^Selecting the vector model data folder'

# Run 1: build the four-bar and save it. The folder holds no model yet: the program asks
# whether to make one there, and Yes (the default button) makes it.
start_velt
open_model "$ru_picker"
q=$(wait_window '^VELT v\.20\.x') || fail "no question before a model is made in the empty folder"
keys_to "$q" Return
for _ in $(seq 100); do [ -f "$model/fourbar_new.vlt" ] && break; nap 0.1; done
[ -f "$model/fourbar_new.vlt" ] || fail "the new model folder was not written"
open_editor
# The focus starts in the contour list ("1"). Tab goes through the contour panel: the
# contour's functions first, alpha of vector 2 and alpha of vector 3 (the third stays
# "------------"), then on to the vector grid (the variant is not shown while the contour
# cannot be solved), at r of vector 1.
keys Tab Home Down Tab ctrl+a
typed 2
keys Tab Home Down Tab ctrl+a
typed 3
keys Tab Tab Tab
# Letters first: Enter gives one message box (the box taking the focus from the grid refuses
# nothing again), and after it the cell takes the length as usual.
typed xyz
keys Return
wait_window '^VELT v\.20\.x' >/dev/null || fail "no message for letters in a length cell"
nap 1
boxes=$(xdotool search --onlyvisible --name '^VELT v\.20\.x' 2>/dev/null | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes message boxes for one text that is no number"
keys Return
# No window manager gives the focus back to the main window: the script does.
xdotool windowfocus --sync "$(main_window)" 2>/dev/null || true
nap 0.3
typed 0.1
keys Return
# Three more vectors, each inserted after the one selected: 2 the coupler, 3 the rocker,
# 4 the frame along -X. Enter after the last one refreshes the editor, which solves the
# contour at position 0 (the coupler's and the rocker's angles).
keys Insert
typed 0.3
keys Return Insert
typed 0.25
keys Return Insert
typed 0.3
keys Right
typed 180
keys Return
nap 1
keys ctrl+s
nap 2
grep -q . "$model/fourbar_new.vct" || fail "no vector table saved"
quit_velt

echo "--- fields set by the editor, against examples/four_bar"
"$compare" "$model" "$src_dir/examples/four_bar" || fail "the saved model differs from the example"

# Run 2: the model opens again with its contour; the editor in Russian.
start_velt
open_model "$ru_picker"
open_editor
shoot_main _ru.png
quit_velt

# Run 3: the same in English (the model's language).
sed -i '38s/.*/1\r/' "$model/config.ini"
start_velt
open_model "$ru_picker"
open_editor
shoot_main _en.png
quit_velt
echo "e2e kinematic model editor: ok"
