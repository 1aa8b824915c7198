#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example crank-slider, then opens each
# module window that the main menu offers ("Внешние расчетные модули ": the engine chambers,
# the piston law, the refined engine, the compressor and the dynamics analysis) through the
# menu with the keyboard, keeps a picture of each and closes it with "Окна → Закрыть всё"
# before the next, once with the Russian interface and once with the English one (one start
# of the program for each): PREFIX<window>_ru.png, PREFIX<window>_en.png.
# Usage: e2e_module_windows.sh path/to/velt [PREFIX]
set -euo pipefail
velt="$1"
shot_prefix="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb 1600x1200

model="$work/models/crank_slider"
mkdir -p "$work/models"
cp -r "$src_dir/examples/crank_slider" "$model"

# The menus here need a slower hand than the shared steps give: longer key delays and a
# pause after the keys.
keys_to() {  # keys_to WINDOW KEY...
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  nap 0.3
  shift
  xdotool key --delay 150 "$@"
  nap 0.3
}

main_window() { wait_window '^ VELT v\.23\.03\.14 ' || fail "no main window with the model"; }

# Opens item $1 of the menu of the calculation modules (the fifth of the menu bar): a click
# on the first menu, Right to the fifth, then the keys that reach the item.
open_module() {
  local main
  main=$(main_window)
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  nap 0.3
  xdotool mousemove --window "$main" 20 12 click 1
  nap 0.5
  xdotool key --delay 150 Right Right Right Right
  nap 0.3
  [ $# -gt 0 ] && xdotool key --delay 150 "$@"
  xdotool key Return
}

# The pixels of the work area's grey (#9F9F9F) in a picture of the main window, as $grey: a
# module window that opens inside it covers some of it, and the grey comes back once the
# windows are closed. $bare: the grey of the main window without a module window.
count_grey() { grey=$(colour_pixels "$(main_window)" '#9F9F9F'); }
full_size() { eval "$(xdotool getwindowgeometry --shell "$(main_window)")"; [ "$WIDTH" = 1580 ] && [ "$HEIGHT" = 1180 ]; }
steady_grey() { local before=${grey:-}; count_grey; [ "$grey" = "$before" ]; }
window_inside() { count_grey; [ "$grey" -lt $((bare - 40000)) ]; }
no_window_inside() { count_grey; [ "$grey" -ge $((bare - 1000)) ]; }

# Quits: the save question, where asked, No, the quit question Yes.
quit_velt() {
  local main
  main=$(main_window)
  keys_to "$main" alt+F4
  answer_quit_questions "$main" Escape
}

# Closes every window of the model: the last item of the menu "Окна" (the seventh of the menu
# bar), reached with Up from its first.
close_all() {
  local main
  main=$(main_window)
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  nap 0.3
  xdotool mousemove --window "$main" 20 12 click 1
  nap 0.5
  xdotool key --delay 150 Right Right Right Right Right Right
  nap 0.3
  xdotool key --delay 150 Up Return
  within 20 no_window_inside || fail "a module window is left after closing all ($grey of $bare grey pixels)"
}

# Opens one module window through the menu, keeps its picture and closes it:
# shoot_module NAME SUFFIX KEY... (the menu opens on its first item, the engine chambers;
# Down: 2 piston law, 3 refined engine, 4 compressor; Up from the first: the last item, the
# dynamics analysis).
shoot_module() {
  local name="$1" suffix="$2" window
  shift 2
  open_module "$@"
  if [ "$name" = law14 ]; then
    window=$(wait_window 'Закон движения - задание №14') || fail "no piston law window"
  else
    within 20 window_inside || fail "no $name window in the main window ($grey of $bare grey pixels)"
    window=$(main_window)
  fi
  # Its first picture drawn whole.
  nap 0.5
  shoot "$window" "$name$suffix"
  close_all
}

# Starts velt on the model, makes the main window as large as the screen, keeps a picture of
# every module window and quits: run_language SUFFIX PICKER.
run_language() {
  local main
  start_velt
  open_model_folder "$2" "$model"
  main=$(main_window)
  xdotool windowmove "$main" 0 0 windowsize "$main" 1580 1180 2>/dev/null || true
  within 20 full_size || fail "the main window is not made as large as the screen"
  grey=""
  within 20 steady_grey || fail "the main window does not settle"
  bare=$grey
  shoot_module dvs "$1"
  shoot_module law14 "$1" Down
  shoot_module dvs1 "$1" Down Down
  shoot_module compressor "$1" Down Down Down
  shoot_module adin "$1" Up
  quit_velt
}

# The picker speaks the language of the last run (li.ini): either title will do.
picker='^(Выбор папки данных векторной модели|Selecting the vector model data folder)'
run_language _ru.png "$picker"
sed -i '38s/.*/1\r/' "$model/config.ini"
run_language _en.png "$picker"
echo "e2e module windows: ok"
