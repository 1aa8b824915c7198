# Sourced by the end-to-end scripts that drive the real velt under Xvfb. Needs $work (the
# script's scratch folder) and $pid (velt's process, once started); on exit velt and Xvfb are
# ended and the scratch folder removed.

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/velt.log" ] && cat "$work/velt.log"; exit 1; }

# Starts Xvfb on a display it picks itself and names once it is ready, so scripts that run at
# the same time never share one; sets $xvfb and $display and points the program's folders
# into $work.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  display=":$(head -1 "$work/display")"
  export DISPLAY="$display" QT_QPA_PLATFORM=xcb VELT_HOME="$work/home" HOME="$work" LANG=C.UTF-8
}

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
