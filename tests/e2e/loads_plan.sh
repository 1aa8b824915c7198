#!/usr/bin/env bash
# The real velt binary under Xvfb: a copy of the example four-bar gets 2 kg on its coupler, a
# force on its rocker, a moment on its crank and a point on its coupler (add_loads), is
# opened, the forces, moments, masses and points windows are opened from their tool buttons,
# then the loads and reactions plan, which is switched to photo mode and played frame by
# frame to position 9. The screenshot must show the loads in their colour (red: the force,
# the weights, the reactions). Then "Обновить" (Refresh) draws the position the run stands at
# alone: far fewer loads than the ten frames played over one another. Once in Russian, once in English;
# keeps PREFIX_ru.png and PREFIX_en.png, PREFIX_refresh_ru.png and PREFIX_refresh_en.png,
# and PREFIX_<window>_ru.png, PREFIX_<window>_en.png of the four windows.
# Usage: loads_plan.sh path/to/velt path/to/add_loads [PREFIX]
set -euo pipefail
velt="$1"
add_loads="$2"
shot_prefix="${3:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

model="$work/models/four_bar"
mkdir -p "$work/models" "$work/home"
cp -r "$src_dir/examples/four_bar" "$model"
VELT_HOME="$work/home" "$add_loads" "$model" || fail "the loads were not added"

# A click lets the plans redraw before the next step.
click_pause=1.5

# Counts the pixels of pure red (the loads' colour) in picture $1: red above 0.9, green and
# blue below 0.1, each channel thresholded on its own and the three masks taken together.
red_pixels() {
  convert "$1" \( -clone 0 -channel R -separate +channel -threshold 90% \) \
    \( -clone 0 -channel G -separate +channel -negate -threshold 90% \) \
    \( -clone 0 -channel B -separate +channel -negate -threshold 90% \) \
    -delete 0 -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:
}

run_once() {  # run_once LANGUAGE(ru|en) PICKER_TITLE
  local lang=$1 picker_title=$2 main run reds refreshed
  start_velt
  open_model_folder "$picker_title" "$model"
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  xdotool windowsize --sync "$main" 1280 1000 2>/dev/null || xdotool windowsize "$main" 1280 1000
  nap 1
  # The input panel at the left edge: the forces, moments, masses and points windows, each
  # kept as it opens in front of the others.
  for window in forces:476 moments:517 masses:434 points:392; do
    click_at "$main" 46 "${window##*:}"
    shoot "$main" "_${window%%:*}_$lang.png"
  done
  # The output panel at the right edge, group "Dynamics": the loads and reactions plan.
  click_at "$main" -52 467
  # The plan is a child inside the main window, with no window of its own to wait for.
  nap 3
  # The example plays in movie mode: choose "Фотография" (photo) on the plan's panel and
  # refresh, so the frames played next accumulate on the plan.
  click_at "$main" 113 268
  click_at "$main" 193 86
  # The input panel at the left edge: frame by frame, ten steps to position 9.
  click_at "$main" 46 594
  run=$(wait_window '^(Покадровое движение модели|Frame-by-frame motion)') || fail "no run window"
  for _ in $(seq 10); do keys_to "$run" f; done
  nap 2
  xdotool windowmove "$run" 1000 900 2>/dev/null || true
  nap 1
  shoot root "_$lang.png"
  reds=$(red_pixels "$work/shot.png")
  echo "red pixels ($lang): $reds"
  [ "$reds" -gt 200 ] || fail "no loads drawn on the plan ($lang)"
  # The plan's Refresh button, at the top of its panel.
  click_at "$main" 193 86
  import -display "$display" -window root "$work/shot.png"
  [ -n "$shot_prefix" ] && cp "$work/shot.png" "${shot_prefix}_refresh_$lang.png"
  refreshed=$(red_pixels "$work/shot.png")
  echo "red pixels after Refresh ($lang): $refreshed"
  [ "$refreshed" -gt 200 ] || fail "no loads drawn after Refresh ($lang)"
  [ $((refreshed * 3)) -lt "$reds" ] || fail "Refresh drew more than the position the run stands at ($lang)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

run_once ru '^Выбор папки данных векторной модели'
sed -i '38s/.*/1\r/' "$model/config.ini"
printf '1\r\n' > "$work/home/li.ini"
run_once en '^Selecting the vector model data folder'
echo "e2e loads plan: ok"
