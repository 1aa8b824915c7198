#!/usr/bin/env bash
# The real velt binary under Xvfb with a fresh program folder, as a new user meets the RTF
# report. The first start writes print.cfg naming the program folder's own DATA, PIC/P1.rtf,
# REP and TEMP. Then, on a copy of the four-bar:
#  1. Russian: the print settings window opened from the menu ("Конфигурация → Настройка
#     параметров печати") shows those folders and saves without a box; the RTF report with
#     the arguments section (the argument windows save their pictures) is written and read by
#     a word processor, which finds each picture inside the report, no box appears, and the
#     viewer that the fresh print.cfg names, a program of this machine, shows the report in a
#     window of its own.
#  2. English: a viewer that does not start is said in the box "RepoRTFL", in English, over
#     the report window; the report is written all the same.
#  3. English, then Russian, with a print.cfg of the user's whose report folders are empty:
#     one box says what is missing and names the settings window; nothing else appears.
# Keeps screenshots PREFIX_settings_ru.png, PREFIX_viewer_ru.png (the word processor with
# the report), PREFIX_report_ru.png, PREFIX_settings_en.png, PREFIX_viewer_box_en.png,
# PREFIX_missing_en.png and PREFIX_missing_ru.png.
# Usage: e2e_rtf_report.sh path/to/velt path/to/examples/four_bar [PREFIX]
set -euo pipefail
velt="$1"
example="$2"
shot_prefix="${3:-}"
work=$(mktemp -d)
pid=""
source "$(dirname "$0")/../support/x11_session.sh"
start_xvfb

home="$work/home"
model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$example" "$model"
picker='^Выбор папки данных векторной модели'

# The windows of velt on the screen other than its main window, one title a line.
other_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    xdotool getwindowname "$w" 2>/dev/null || true
  done | grep -v '^ VELT v\.23\.03\.14 ' || true
}

# Opens the print settings window from the menu "Конфигурация" (the sixth of the menu bar,
# its fifth item), keeps picture $1 and saves it.
print_settings() {
  local main
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  nap 0.3
  xdotool mousemove --window "$main" 20 12 click 1
  nap 0.5
  xdotool key --delay 150 Right Right Right Right Right Down Down Down Down Return
  nap 1.5
  shoot "$main" "$1"
  # "Сохранить" of the window, centred in the main window's working area.
  click_pause=1 click_at "$main" 574 689
  [ -z "$(other_windows)" ] || fail "a box after saving the print settings: $(other_windows)"
}

# Opens the report settings (Ctrl+P, window titled $1) and runs the RTF report with the
# arguments section, without the screen report; keeps picture $2 of the settings.
run_rtf_report() {
  local main settings
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  nap 0.5
  keys_to "$main" ctrl+p
  settings=$(wait_window "$1") || fail "no report settings window '$1'"
  nap 0.5
  click_at "$settings" 20 168   # the RTF report
  click_at "$settings" 233 86   # the screen report off
  click_at "$settings" 24 329   # the arguments section
  [ -n "${2:-}" ] && shoot "$settings" "$2"
  click_at "$settings" 425 687
}

# The smallest visible window titled $1 (a box beside the window that raised it).
smallest_window() {
  local w best=0 found=""
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ -z "$found" ] || [ $((WIDTH * HEIGHT)) -lt "$best" ]; then best=$((WIDTH * HEIGHT)); found=$w; fi
  done
  echo "$found"
}

# Waits (bounded) for a visible window titled $1.
wait_box() {
  local id
  id=$(wait_window "$1") || fail "no box '$1'; windows: $(other_windows)"
  echo "$id"
}

# Ends the word processor of process $1. It keeps its temporary files in TMPDIR (in $work) but
# its socket for a second start in the system's temporary folder whatever TMPDIR says, and when
# it is ended by a signal it leaves that socket there: the sockets it listens on there are
# noted first and removed once it has gone.
end_word_processor() {
  local inodes sockets
  inodes=" $(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n' | tr '\n' ' ') "
  sockets=$(awk -v inodes="$inodes" 'index(inodes, " " $7 " ") && $8 ~ /^\/tmp\// {print $8}' /proc/net/unix)
  kill "$1"
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; nap 0.1; done
  [ -z "$sockets" ] || rm -f $sockets
}

# The velt of one step: started on the model, ended without saving.
start_on_model() {
  start_velt
  open_model_folder "$picker" "$model"
}
end_velt() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

# --- The first start: print.cfg of an installed copy.
start_on_model
[ -f "$home/print.cfg" ] || fail "no print.cfg at the first start"
expected=$(printf '0\r\nlowriter\r\n%s\r\n%s/DATA\r\n%s/PIC/P1.rtf\r\n%s/REP\r\n%s/TEMP\r\n_' \
  "$home" "$home" "$home" "$home" "$home")
[ "$(cat "$home/print.cfg"; printf _)" = "$expected" ] || fail "print.cfg: $(cat -A "$home/print.cfg")"

# --- 1. Russian: the settings show the folders; the report is written without a box.
print_settings "_settings_ru.png"
viewer=$(sed -n 2p "$home/print.cfg" | tr -d '\r')
command -v "$viewer" >/dev/null || fail "the viewer '$viewer' of a fresh print.cfg is not on this machine"
run_rtf_report '^Печать - Вывод всех данных модели' ""
# The word processor shows the report in its own window; its process was given the report.
# It takes some seconds to start: looked for twice a second (two searches a try).
writer=""
for _ in $(seq 180); do
  first_window '^P1_rep\.rtf - LibreOffice Writer'
  writer=$window
  [ -n "$writer" ] && break
  xdotool search --onlyvisible --name '^RepoRTFL' >/dev/null 2>&1 && fail "the viewer did not start"
  nap 0.5
done
[ -n "$writer" ] || fail "the viewer shows no report; windows: $(other_windows)"
[ -z "$(other_windows)" ] || fail "a box after the report: $(other_windows)"
viewer_pid=$(xdotool getwindowpid "$writer")
tr '\0' '\n' <"/proc/$viewer_pid/cmdline" | grep -qxF "$home/REP/P1_rep.rtf" ||
  fail "the viewer was given: $(tr '\0' ' ' <"/proc/$viewer_pid/cmdline")"
nap 2
shoot root "_viewer_ru.png"
end_word_processor "$viewer_pid"
rm -f "$home/REP/.~lock.P1_rep.rtf#"
[ -s "$home/REP/P1_rep.rtf" ] || fail "no RTF report"
[ -s "$home/REP/Arg1.bmp" ] || fail "no picture of the first argument"
# The pictures the argument windows saved are in the report itself, none left as a link.
saved=$(find "$home/REP" -name 'Arg*.bmp' | wc -l)
[ "$(grep -c '{\\pict\\pngblip' "$home/REP/P1_rep.rtf")" -eq "$saved" ] ||
  fail "the report does not hold its $saved pictures"
! grep -q INCLUDEPICTURE "$home/REP/P1_rep.rtf" || fail "a picture of the report is a link"
[ -s "$home/DATA/P1.txt" ] || fail "no report data file"
head -c 5 "$home/REP/P1_rep.rtf" | grep -q '{\\rtf' || fail "the report is not RTF"
[ -z "$(other_windows)" ] || fail "a box after the report: $(other_windows)"
# A word processor reads the report: the model's name and author are in its text.
if command -v soffice >/dev/null; then
  mkdir -p "$work/text"
  # A profile of its own: the viewer's profile may still be in use.
  HOME="$work" timeout 120 soffice -env:UserInstallation="file://$work/convert" --headless \
    --convert-to txt:Text --outdir "$work/text" "$home/REP/P1_rep.rtf" \
    >"$work/soffice.log" 2>&1 || fail "the word processor did not read the report: $(cat "$work/soffice.log")"
  grep -q "four_bar" "$work/text/P1_rep.txt" && grep -q "VELT examples" "$work/text/P1_rep.txt" ||
    fail "the report's text lacks the model: $(head -5 "$work/text/P1_rep.txt")"
  # The word processor finds the pictures inside the report: one image for each picture saved.
  HOME="$work" timeout 120 soffice -env:UserInstallation="file://$work/convert" --headless \
    --convert-to fodt --outdir "$work/text" "$home/REP/P1_rep.rtf" >"$work/soffice.log" 2>&1 ||
    fail "the word processor did not read the report: $(cat "$work/soffice.log")"
  images=$(grep -o '<office:binary-data>' "$work/text/P1_rep.fodt" | wc -l)
  [ "$images" -eq "$saved" ] || fail "the word processor shows $images pictures of the $saved saved"
fi
shoot "$(wait_window '^ VELT v\.23\.03\.14 ')" "_report_ru.png"
end_velt

# --- 2. English: a viewer that does not start is said above the report window.
sed -i '38s/.*/1\r/' "$model/config.ini"
sed -i "2s|.*|$work/no viewer\r|" "$home/print.cfg"
rm -f "$home/REP/P1_rep.rtf"
start_on_model
print_settings "_settings_en.png"
run_rtf_report '^Print - Output of all model data' ""
first_window '^Print - Output of all model data'
report=$window
box=$(wait_box '^RepoRTFL')
nap 0.5
shoot root "_viewer_box_en.png"
# The box opens over the report window that raised it and belongs to it: the window system
# keeps it above that window. The report window belongs to the main window and is not kept
# above other programs' windows.
eval "$(xdotool getwindowgeometry --shell "$report")"
rx=$X ry=$Y rw=$WIDTH rh=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$X" -ge "$rx" ] && [ "$Y" -ge "$ry" ] && [ $((X + WIDTH)) -le $((rx + rw)) ] && [ $((Y + HEIGHT)) -le $((ry + rh)) ] ||
  fail "the RepoRTFL box is not over the report window"
if command -v xprop >/dev/null; then
  owner_of() { xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' | head -1; }
  [ "$(($(owner_of "$box")))" = "$report" ] || fail "the RepoRTFL box does not belong to the report window"
  main=$(wait_window '^ VELT v\.23\.03\.14 ')
  [ "$(($(owner_of "$report")))" = "$main" ] || fail "the report window does not belong to the main window"
  ! xprop -id "$report" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the report window stays above every program"
fi
[ -s "$home/REP/P1_rep.rtf" ] || fail "no RTF report with a viewer that did not start"
keys_to "$box" Return
nap 1
[ -z "$(other_windows)" ] || fail "a box after the RepoRTFL box: $(other_windows)"
end_velt

# --- 3. A print.cfg of the user's without report folders: one box naming the window.
missing_folders() {  # missing_folders SETTINGS_CAPTION PICTURE
  printf '0\r\nxdg-open\r\n%s\r\n\r\n%s/PIC/P1.rtf\r\n\r\n\r\n' "$home" "$home" > "$home/print.cfg"
  rm -rf "$home/REP"/* "$home/DATA"/*
  start_on_model
  run_rtf_report "$1" ""
  nap 2
  local boxes
  boxes=$(other_windows | grep -c "$1" || true)
  [ "$boxes" -eq 2 ] || fail "expected the report window and one box, found: $(other_windows)"
  shoot root "$2"
  keys_to "$(smallest_window "$1")" Return
  nap 2
  [ -z "$(other_windows)" ] || fail "more boxes after the first: $(other_windows)"
  [ ! -e "$home/REP/Arg1.bmp" ] && [ ! -e "$model/Arg1.bmp" ] || fail "a picture was saved"
  [ "$(cat "$home/print.cfg")" = "$(printf '0\r\nxdg-open\r\n%s\r\n\r\n%s/PIC/P1.rtf\r\n\r\n\r' "$home" "$home")" ] ||
    fail "the user's print.cfg was changed"
  end_velt
}
missing_folders '^Print - Output of all model data' "_missing_en.png"
sed -i '38s/.*/0\r/' "$model/config.ini"
missing_folders '^Печать - Вывод всех данных модели' "_missing_ru.png"
echo "e2e RTF report: ok"
