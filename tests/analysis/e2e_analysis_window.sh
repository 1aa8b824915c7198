#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example four-bar, opens the parametric
# analysis window with its menu command (Ctrl+M) and keeps a screenshot of the main window
# with it, once in Russian and once in English: PREFIX_ru.png, PREFIX_en.png. Fails when the
# window's values chart (its axes, drawn in black) is missing.
# Usage: e2e_analysis_window.sh path/to/velt [PREFIX]
set -euo pipefail
velt="$1"
shot_prefix="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$src_dir/examples/four_bar" "$model"

# One run: the model's language $1 (0 Russian, 1 English), the screenshot's name $2.
run() {
  sed -i "38s/.*/$1\r/" "$model/config.ini"
  start_velt
  open_model_folder '^Выбор папки данных векторной модели' "$model"
  local main
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  keys_to "$main" ctrl+m
  nap 3
  shoot "$main" "$2"
  local black
  black=$(convert "$work/shot.png" -fill white +opaque '#000000' -fill black -opaque '#000000' \
    -negate -format '%[fx:round(mean*w*h)]' info:)
  [ "$black" -gt 500 ] || fail "no values chart in $2 ($black black pixels)"
  [ -f "$model/four_bar.a_p" ] || fail "the analysis file was not made"
  quit_velt
}

run 0 _ru.png
run 1 _en.png
echo "e2e analysis window: ok"
