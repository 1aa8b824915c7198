#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example four-bar, opens the arguments
# window from its tool button, imports crank angles from a CSV file into argument 1 through
# the CSV window, saves and quits. The cycle of the saved folder is then solved without a
# window (cycle_angles) and the rocker angle at three positions is checked against the
# closed form of the four-bar at the imported crank angles. A second start in English opens
# the arguments, working-time and CSV windows again. Neither run prints anything. Keeps
# screenshots: PREFIX_{csv,args,time}_{ru,en}.png.
# Usage: e2e_tables.sh path/to/velt path/to/cycle_angles [PREFIX]
set -euo pipefail
velt="$1"
cycle_angles="$2"
shot_prefix="${3:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$src_dir/examples/four_bar" "$model"

# Crank angles in degrees at five key positions of the 37: a law that is not the even turn
# the example holds, a decimal comma in one cell, CR LF line ends and no line end at the end.
csv="$work/crank angles.csv"
printf 'position;crank, deg\r\n0;0\r\n9;60\r\n18;180,5\r\n27;300\r\n36;360' >"$csv"

# Answers the first question Yes and picks the model in the folder picker titled $1.
open_model() { open_model_folder "$1" "$model"; }

# click WINDOW X Y: a left click at (X, Y) inside the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  nap 0.2
  xdotool click 1
  nap 0.6
}

# Places of the controls in the main window (1067 x 781 under Xvfb, no window manager): the
# tool buttons of the input panel; the buttons of the arguments window, which opens at the
# top left of the window area; and those of the CSV window, which opens at the top right of
# the window area, beside the arguments window.
ARGS_BUTTON="46 268"
TIME_BUTTON="46 309"
CSV_BUTTON="228 476"
ARGS_SAVE="226 534"
CSV_FILE_EDIT="797 65"
CSV_READ="752 96"
CSV_TRANSFER="814 361"

# In the main window $main: opens the arguments window, reads the CSV file in the CSV window,
# transfers it into argument 1, saves, and opens the working-time window; keeps pictures of
# the three windows with the suffix $1.
import_crank_angles() {
  click "$main" $ARGS_BUTTON
  click "$main" $CSV_BUTTON
  click "$main" $CSV_FILE_EDIT
  xdotool key ctrl+a
  xdotool type --delay 20 "$csv"
  click "$main" $CSV_READ
  shoot "$main" "_csv_$1.png"
  click "$main" $CSV_TRANSFER
  shoot "$main" "_args_$1.png"
  click "$main" $ARGS_SAVE
  click "$main" $TIME_BUTTON
  shoot "$main" "_time_$1.png"
}

ru_picker='^Выбор папки данных векторной модели'

# Run 1 (Russian): import the crank angles into argument 1 and save.
start_velt
open_model "$ru_picker"
main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
nap 1
import_crank_angles ru
quit_velt Return
expect_quiet

# The solved cycle: position, crank angle, rocker angle (vectors 1 and 3, radians).
"$cycle_angles" "$model" 1 3 >"$work/cycle.txt" || { cat "$work/cycle.txt"; fail "the cycle was not solved"; }
python3 - "$work/cycle.txt" <<'PY' || fail "solved angles differ from the closed form"
import math, sys
rows = {int(r[0]): r for r in (line.split() for line in open(sys.argv[1]))}
keys = [(0, 0.0), (9, 60.0), (18, 180.5), (27, 300.0), (36, 360.0)]
def crank(k):  # the imported law, linear between its key positions, degrees
    for (p, v), (q, w) in zip(keys, keys[1:]):
        if p <= k <= q:
            return v + (w - v) * (k - p) / (q - p)
a, b, c, d = 0.1, 0.3, 0.25, 0.3  # crank, coupler, rocker, frame (m)
def rocker(th):  # joint B above the frame; vector 3 runs from B to the pivot O4
    ax, ay = a * math.cos(th), a * math.sin(th)
    ex, ey = d - ax, -ay
    e = math.hypot(ex, ey)
    along = (b * b - c * c + e * e) / (2 * e)
    across = math.sqrt(b * b - along * along)
    bx = ax + (along * ex - across * ey) / e
    by = ay + (along * ey + across * ex) / e
    return math.atan2(-by, d - bx)
def turn(x):
    return math.remainder(x, 2 * math.pi)
bad = 0
for k in (5, 18, 31):
    row = rows[k]
    got_crank, got_rocker = float(row[2]), float(row[3])
    want_crank = math.radians(crank(k))
    want_rocker = rocker(want_crank)
    ok = row[1] == "solved" and abs(turn(got_crank - want_crank)) < 1e-9 and abs(turn(got_rocker - want_rocker)) < 1e-9
    print(f"position {k}: crank {math.degrees(got_crank):.6f} deg (want {math.degrees(want_crank):.6f}), "
          f"rocker {math.degrees(got_rocker):.9f} deg (want {math.degrees(want_rocker):.9f}) {'ok' if ok else 'WRONG'}")
    bad += not ok
sys.exit(1 if bad else 0)
PY

# Run 2 (English): the same windows in the other language.
sed -i '38s/.*/1\r/' "$model/config.ini"
start_velt
open_model "$ru_picker"
main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened in English"
nap 1
import_crank_angles en
quit_velt Escape
expect_quiet
echo "e2e tables: ok"
