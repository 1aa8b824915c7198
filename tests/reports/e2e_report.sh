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
source "$(dirname "$0")/../support/x11_session.sh"
start_xvfb

model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$example" "$model"

run_report() {  # run_report PICKER_TITLE SETTINGS_CAPTION LANG
  rm -f "$model/\$.pan" "$model/Comment.txt" "$model/Com_final.txt" "$model/VLT_e2e.txt"
  start_velt
  open_model_folder "$1" "$model"
  local main settings
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  nap 1
  keys_to "$main" ctrl+p
  settings=$(wait_window "$2") || fail "no report settings window '$2'"
  nap 0.5
  # The text file: "to file" on, its name typed, appending off.
  click_at "$settings" 20 61
  click_at "$settings" 200 61
  xdotool key ctrl+a
  xdotool type --delay 10 "VLT_e2e.txt"
  click_at "$settings" 372 61
  # Sections: the model header and the vector parameters.
  click_at "$settings" 24 291
  click_at "$settings" 24 405
  nap 0.3
  shoot "$settings" "_settings_$3.png"
  click_at "$settings" 425 687
  # The run solves every position twice (file and "$.pan"): give a loaded machine time.
  for _ in $(seq 300); do
    [ -f "$model/VLT_e2e.txt" ] && [ -f "$model/\$.pan" ] && [ -f "$model/Com_final.txt" ] && break
    nap 0.1
  done
  nap 1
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
