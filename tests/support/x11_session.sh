# Sourced by the end-to-end scripts that drive the real velt under Xvfb. Needs $work (the
# script's scratch folder), $velt (the program) and $pid (velt's process, once started); on
# exit velt and Xvfb are ended and the scratch folder removed.

# The scripts poll for windows and files and pause between keys; the run of all tests is bound
# by processor time, and a process started for each try was a good part of the scripts' own.
# `nap SECONDS` waits on a pipe no one writes to, in the shell itself; a wait for a window is
# one xdotool that searches until the window shows (`search --sync`), not one per try; a loop
# counts in the shell, not with seq.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" || true; }

# Sets $window to the first visible window whose name matches REGEX, or to nothing.
first_window() {
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || true
  window=${window%%$'\n'*}
}

# Xvfb is waited for: a server still shutting down removes the socket of the display number
# the next script's server has just taken, and that script's program finds no display.
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  if [ -n "${xvfb:-}" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/velt.log" ] && cat "$work/velt.log"
  [ -s "$work/xvfb.log" ] && { echo "--- Xvfb:"; tail -20 "$work/xvfb.log"; }
  exit 1
}

# Starts Xvfb (screen $1, 1280x1024 unless given) on a display it picks itself and names once
# it is ready, so scripts that run at the same time never share one; sets $xvfb and $display
# and points the program's folders into $work, and so the temporary and runtime folders of
# every program the script starts: what velt and the programs it starts leave there goes with
# $work. A server that names its display but takes no client (another server of the machine,
# shutting down, can remove the socket of the number this one has just taken) is ended and
# another one started, three times at most.
start_xvfb() {
  screen_size="${1:-1280x1024}"
  local try
  for try in 1 2 3; do
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -fbdir "$work" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for ((try_ = 0; try_ < 100; try_++)); do [ -s "$work/display" ] && break; nap 0.1; done
    [ -s "$work/display" ] || continue
    display=":$(head -1 "$work/display")"
    export DISPLAY="$display" QT_QPA_PLATFORM=xcb VELT_HOME="$work/home" HOME="$work" LANG=C.UTF-8
    # The private runtime folder a desktop session gives its programs (Qt warns without one),
    # and a temporary folder of the script's own.
    export XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
    x_server_answers && return 0
    echo "Xvfb on $display takes no client (try $try)"
  done
  echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1
}

# True when the X server of $DISPLAY takes a client within three seconds.
x_server_answers() {
  local try_
  for ((try_ = 0; try_ < 30; try_++)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    nap 0.1
  done
  return 1
}

# The first visible window whose name matches REGEX, once one shows; fails after SECONDS (15
# unless given).
wait_window() {  # wait_window REGEX [SECONDS] -> window id
  local window
  window=$(timeout "${2:-15}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null) || return 1
  echo "${window%%$'\n'*}"
}

keys_to() {  # keys_to WINDOW KEY...
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  nap 0.3
  shift
  xdotool key --delay 100 "$@"
}

# Clicks at (x, y) of window $1; a negative x counts from its right edge. Waits $click_pause
# seconds (0.3 unless the script sets it) for the click's work.
click_at() {
  local x=$2
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$x" -lt 0 ] && x=$((WIDTH + x))
  xdotool mousemove --window "$1" "$x" "$3" click 1
  nap "${click_pause:-0.3}"
}

# Starts velt. Now and then a program finds no display on a server that has just answered
# (the server's socket gone under it); velt is then started again on a fresh server, three
# times at most. Returns once velt shows a window or has run five seconds.
start_velt() {
  local try
  for try in 1 2 3; do
    x_server_answers || start_xvfb "$screen_size"
    "$velt" >"$work/velt.log" 2>&1 &
    pid=$!
    timeout 5 xdotool search --sync --pid "$pid" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null && return 0
    grep -q "could not connect to display" "$work/velt.log" || return 0
    echo "velt found no display on $display (try $try)"
    start_xvfb "$screen_size"
  done
  fail "velt found no display"
}

# Fails when velt printed anything since it was started: the program prints nothing on a
# normal run.
expect_quiet() {
  [ ! -s "$work/velt.log" ] || fail "velt printed something"
}

wait_exit() {
  local try_
  for ((try_ = 0; try_ < 100; try_++)); do kill -0 "$pid" 2>/dev/null || { pid=""; return 0; }; nap 0.1; done
  fail "velt did not quit"
}

# Keeps a picture of window $1 (an id, or root) as $work/shot.png and sets $colours to the
# number of its colours: one process takes, writes and counts it.
capture() {
  colours=$(convert -display "$display" "x:$1" -write "$work/shot.png" -format '%k' info:)
}

# The pixels of colour $2 (#RRGGBB) in window $1 (an id, or root) as it is on the screen now:
# for a step that waits for what the window shows, without writing a picture. The tests count
# them in the screen the server keeps in a file (start_xvfb's -fbdir) with the build's
# $VELT_COLOUR_PIXELS (tests/e2e/colour_pixels.cpp), in the window's rectangle: ImageMagick,
# which a script run by hand uses, takes a fifth of a second of processor time a try.
colour_pixels() {
  if [ -z "${VELT_COLOUR_PIXELS:-}" ]; then
    convert -display "$display" "x:$1" -fill black +opaque "$2" -fill white -opaque "$2" \
      -precision 12 -format '%[fx:round(mean*w*h)]' info:
    return
  fi
  local X=0 Y=0 WIDTH HEIGHT
  if [ "$1" = root ]; then
    read -r WIDTH HEIGHT <<<"$(xdotool getdisplaygeometry)"
  else
    eval "$(xdotool getwindowgeometry --shell "$1")"
  fi
  "$VELT_COLOUR_PIXELS" "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$2"
}

# Keeps a picture of window $1 (an id, or root) as $2 (under $shot_prefix, when the script has
# one) and fails when it is blank.
shoot() {
  capture "$1"
  [ "$colours" -gt 2 ] || fail "screenshot $2 is blank"
  [ -n "${shot_prefix:-}" ] && cp "$work/shot.png" "$shot_prefix$2"
  return 0
}

# Runs COMMAND... every fifth of a second until it succeeds, and returns 1 when it has not
# within SECONDS: a step waits for what the program shows no longer than the program takes.
within() {  # within SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    nap 0.2
  done
}

# Types folder $2 into the folder picker titled $1 and confirms it.
pick_folder() {
  local picker
  picker=$(wait_window "$1") || fail "no folder picker titled '$1'"
  xdotool windowfocus --sync "$picker" 2>/dev/null || true
  nap 0.5
  xdotool key ctrl+a || true
  xdotool type --delay 20 "$2" || true
  nap 0.3
  xdotool key Return || true
  nap 0.5
  # A picker that only went into the folder is confirmed once more.
  first_window "$1"
  if [ -n "$window" ]; then
    keys_to "$window" Return
  fi
}

# Answers the first question Yes and picks folder $2 in the folder picker titled $1.
open_model_folder() {
  local q
  q=$(wait_window '^VELT v\.20\.x') || fail "no first question"
  nap 0.5
  keys_to "$q" Return
  pick_folder "$1" "$2"
}

# Answers the questions of a close of main window $1 already asked for: the save question,
# asked only when the model holds changes a save would keep, with key $2 (Escape, the default,
# does not save; Return saves), the quit question Yes. The two look alike: the first question
# gets key $2; when it was the quit question, Escape kept the program (no second question
# comes) and the close is asked for again, Return ended it.
answer_quit_questions() {
  local q
  q=$(wait_window '^VELT v\.20\.x') || fail "no question at the close"
  keys_to "$q" "${2:-Escape}"
  nap 0.5
  kill -0 "$pid" 2>/dev/null || { pid=""; return 0; }
  q=$(wait_window '^VELT v\.20\.x' 3) || q=""
  if [ -z "$q" ]; then
    keys_to "$1" alt+F4
    q=$(wait_window '^VELT v\.20\.x') || fail "no quit question"
  fi
  keys_to "$q" Return
  wait_exit
}

# Quits: the save question, where asked, answered with key $1 (Escape, the default, does not
# save; Return saves), the quit question Yes.
quit_velt() {
  local main
  main=$(wait_window '^ VELT v\.23') || fail "no main window to quit"
  keys_to "$main" alt+F4
  answer_quit_questions "$main" "${1:-Escape}"
}
