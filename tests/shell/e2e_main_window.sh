#!/usr/bin/env bash
# The real velt binary under Xvfb: answers the first question (which must open centred on the
# main window), opens a four-bar model folder through the folder picker, checks the main
# window's caption, switches the language to English (a model whose config.ini holds
# language 1) and back, quits, and checks li.ini after each run. Keeps screenshots of the
# main window in Russian and in English and of the first question in Russian:
# PREFIX_ru.png, PREFIX_en.png, PREFIX_question_ru.png.
# Usage: e2e_main_window.sh path/to/velt [PREFIX]
set -euo pipefail
velt="$1"
shot_prefix="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

# The model folder: a copy of the example four-bar when there is one, else a new folder
# that the open command makes from the model in memory.
model="$work/models/four_bar"
mkdir -p "$work/models"
for name in four_bar fourbar four-bar; do
  if [ -d "$src_dir/examples/$name" ]; then cp -r "$src_dir/examples/$name" "$model"; break; fi
done
mkdir -p "$model"

# Fails unless window $1 is centred on window $2. Without a window manager Qt guesses the
# size of the title bar when it centres a dialog, so a few tens of pixels are allowed; a
# box centred on the screen instead lies over a hundred pixels off.
check_centred() {
  local qx qy qw qh
  eval "$(xdotool getwindowgeometry --shell "$1")"
  qx=$X; qy=$Y; qw=$WIDTH; qh=$HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$2")"
  local dx=$(( (qx + qw / 2) - (X + WIDTH / 2) )) dy=$(( (qy + qh / 2) - (Y + HEIGHT / 2) ))
  [ "${dx#-}" -le 48 ] && [ "${dy#-}" -le 48 ] ||
    fail "question at ${qx},${qy} ${qw}x${qh} is not centred on the main window at ${X},${Y} ${WIDTH}x${HEIGHT}"
}

# Answers the first question Yes and picks $model in the folder picker titled $1. With $2,
# keeps a picture of the question under that name.
open_model() {
  local q main
  q=$(wait_window '^VELT v\.20\.x') || fail "no first question"
  main=$(wait_window '^ ВЕЛТ v\.22\.x ') || fail "no main window behind the first question"
  nap 0.5
  check_centred "$q" "$main"
  [ -n "${2:-}" ] && shoot "$q" "$2"
  keys_to "$q" Return
  pick_folder "$1" "$model"
}

ru_picker='^Выбор папки данных векторной модели'
en_picker='^Selecting the vector model data folder'

# Run 1: Russian start, open the four-bar, check the caption, quit.
start_velt
open_model "$ru_picker" _question_ru.png
main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "caption not set by opening the model"
caption=$(xdotool getwindowname "$main")
echo "caption: $caption"
case "$caption" in
  *". $model") ;;
  *) fail "caption does not end with the model folder: $caption" ;;
esac
[ -f "$model/config.ini" ] || fail "model folder has no config.ini"
nap 1.5  # the clock has ticked
shoot "$main" _ru.png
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

# Run 3: the program starts in English (the picker's title says so) and the model stays
# English: the whole window speaks English.
start_velt
open_model "$en_picker"
main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened in run 3"
nap 1.5
shoot "$main" _en.png
quit_velt
[ "$(tr -d '\r\n' < "$work/home/li.ini")" = "1" ] || fail "li.ini after run 3: $(cat "$work/home/li.ini")"

# Run 4: an English start opening a Russian model goes back to Russian.
sed -i '38s/.*/0\r/' "$model/config.ini"
start_velt
open_model "$en_picker"
wait_window '^ VELT v\.23\.03\.14 ' >/dev/null || fail "model not opened in run 4"
quit_velt
[ "$(tr -d '\r\n' < "$work/home/li.ini")" = "0" ] || fail "li.ini after run 4: $(cat "$work/home/li.ini")"
echo "e2e main window: ok"
