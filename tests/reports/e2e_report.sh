#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the four-bar, opens the report settings
# from the "Print" command (Ctrl+P), chooses the text report file and the screen report with
# the model header and the vector table, runs them and checks the report file, "$.pan" and
# the comment files. Once in Russian and once in English (config.ini line 38), keeping
# screenshots of the settings window and of the main window with the viewer:
# PREFIX_settings_ru.png, PREFIX_viewer_ru.png, PREFIX_settings_en.png, PREFIX_viewer_en.png.
# Usage: e2e_report.sh path/to/velt path/to/examples/four_bar [PREFIX]
set -euo pipefail
velt="$1"
example="$2"
shot_prefix="${3:-}"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/velt.log" ] && cat "$work/velt.log"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display" QT_QPA_PLATFORM=xcb VELT_HOME="$work/home" HOME="$work" LANG=C.UTF-8

model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$example" "$model"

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
keys_to() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
  shift
  xdotool key --delay 100 "$@"
}
click_at() {  # click_at WINDOW X Y
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
shoot() {
  import -display "$display" -window "$1" "$work/shot.png"
  [ "$(convert "$work/shot.png" -format '%k' info:)" -gt 2 ] || fail "screenshot $2 is blank"
  [ -n "$shot_prefix" ] && cp "$work/shot.png" "$shot_prefix$2"
  return 0
}
open_model() {  # open_model PICKER_TITLE
  local q picker
  q=$(wait_window '^VELT v\.20\.x') || fail "no first question"
  sleep 0.5
  keys_to "$q" Return
  picker=$(wait_window "$1") || fail "no folder picker titled '$1'"
  xdotool windowfocus --sync "$picker" 2>/dev/null || true
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$model"
  sleep 0.3
  xdotool key Return
  sleep 0.5
  if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
    keys_to "$(xdotool search --onlyvisible --name "$1" | head -1)" Return
  fi
}

run_report() {  # run_report PICKER_TITLE SETTINGS_CAPTION LANG
  rm -f "$model/\$.pan" "$model/Comment.txt" "$model/Com_final.txt" "$model/VLT_e2e.txt"
  "$velt" >"$work/velt.log" 2>&1 &
  pid=$!
  open_model "$1"
  local main settings
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  sleep 1
  keys_to "$main" ctrl+p
  settings=$(wait_window "$2") || fail "no report settings window '$2'"
  sleep 0.5
  # The text file: "to file" on, its name typed, appending off.
  click_at "$settings" 20 61
  click_at "$settings" 200 61
  xdotool key ctrl+a
  xdotool type --delay 10 "VLT_e2e.txt"
  click_at "$settings" 372 61
  # Sections: the model header and the vector parameters.
  click_at "$settings" 24 291
  click_at "$settings" 24 405
  sleep 0.3
  shoot "$settings" "_settings_$3.png"
  click_at "$settings" 425 687
  # The run solves every position twice (file and "$.pan"): give a loaded machine time.
  for _ in $(seq 300); do
    [ -f "$model/VLT_e2e.txt" ] && [ -f "$model/\$.pan" ] && [ -f "$model/Com_final.txt" ] && break
    sleep 0.1
  done
  sleep 1
  [ -f "$model/VLT_e2e.txt" ] || fail "no text report file"
  [ -f "$model/\$.pan" ] || fail "no \$.pan"
  [ -f "$model/Comment.txt" ] && [ -f "$model/Com_final.txt" ] || fail "no comment files"
  iconv -f CP1251 -t UTF-8 "$model/VLT_e2e.txt" > "$work/report.txt"
  grep -q "Файл : four_bar" "$work/report.txt" || fail "report lacks the model header"
  grep -q "Параметры" "$work/report.txt" || fail "report lacks the vector table"
  grep -q $'\r$' "$model/VLT_e2e.txt" || fail "report lines do not end with CR LF"
  shoot "$main" "_viewer_$3.png"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
}

run_report '^Выбор папки данных векторной модели' '^Печать - Вывод всех данных модели' ru
sed -i '38s/.*/1\r/' "$model/config.ini"
run_report '^Выбор папки данных векторной модели' '^Print - Output of all model data' en
echo "e2e report: ok"
