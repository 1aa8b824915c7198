#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example four-bar with masses on the
# crank and the coupler and two curves in each of its graph sets, then opens with their tool
# buttons the sums, angle-difference, increments, reduced loads and energy, and reactions
# windows one after another, keeping a screenshot of each, in Russian and in English:
# PREFIX_<window>_ru.png, PREFIX_<window>_en.png. Fails when a window drew no second curve
# (green, the second colour of the palette).
# Usage: e2e_kind_windows.sh path/to/velt [PREFIX]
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
python3 - "$model" <<'PYEOF'
import struct, sys
folder = sys.argv[1]
# Masses: 2 kg on the crank at 0.06 m, 3 kg on the coupler at 0.1 m with 0.05 kg m^2.
vct = bytearray(open(folder + '/four_bar.vct', 'rb').read())
for v, mass, radius, jz in [(1, 2.0, 0.06, 0.0), (2, 3.0, 0.1, 0.05)]:
    m = 364 * v + 184
    struct.pack_into('<i', vct, m, 1)
    struct.pack_into('<d', vct, m + 4, mass)
    struct.pack_into('<d', vct, m + 20 + 16, jz)
    struct.pack_into('<d', vct, m + 68, radius)
open(folder + '/four_bar.vct', 'wb').write(vct)

b = bytearray(open(folder + '/four_bar.vlt', 'rb').read())
struct.pack_into('<i', b, 748, 10)  # the model stands at position 10

def curves(zav, rows):
    struct.pack_into('<ii', b, zav + 44, 1, len(rows))  # drawn as lines; the curve count
    for i, row in enumerate(rows):
        g = zav + 884 + 152 * i
        # operation, X vector, Y vector, X code, Y code, X component, Y component
        struct.pack_into('<iiiiiii', b, g, *row)
        struct.pack_into('<i', b, g + 36, 0)

curves(33132, [(0, 1, 3, 0, 0, 1, 1), (1, 1, 3, 0, 0, 1, 1)])        # sums: a1 + a3, a1 - a3
curves(34940, [(1, 1, 3, 0, 0, 1, 1), (1, 2, 3, 0, 0, 1, 1)])        # angles 1-3 and 2-3
curves(24260, [(1, 1, 1, -1, 1, 0, 1), (1, 1, 1, -1, 2, 0, 1)])      # J and dJ on the crank
struct.pack_into('<ii', b, 29512 + 44, 1, 3)                          # increments: lines
struct.pack_into('<ii', b, 29512 + 1796, 3, 1)                        # of the rocker's angle
open(folder + '/four_bar.vlt', 'wb').write(b)

# The reactions window's file: the magnitude of the rocker's reaction at both its pairs.
lines = [0, 1, 5, 2, 1, 0, 0]
lines += [0, 4, 0, 3, -1, 2, 0, 0]
lines += [0, 4, 1, 3, -1, 2, 0, 0]
lines += [0, 4, 1, 1, -1, 0, 0, 0] * 4
open(folder + '/1.zrv', 'w', newline='\r\n').write(''.join('%d\n' % n for n in lines))
PYEOF

# The tool buttons of the output panel at the right: name and height in the main window.
buttons=("sums 241" "angles 286" "increments 331" "energy 407" "reactions 565")

# True once the main window shows a second curve (more than 100 pixels of its green), or none.
second_curve_shown() { green=$(colour_pixels "$main" '#008000') && [ "$green" -gt 100 ]; }
no_curve_shown() { green=$(colour_pixels "$main" '#008000') && [ "$green" -le 100 ]; }

# One run: the model's language $1 (0 Russian, 1 English), the screenshots' ending $2.
run() {
  sed -i "38s/.*/$1\r/" "$model/config.ini"
  start_velt
  local main
  open_model_folder '^Выбор папки данных векторной модели' "$model"
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  local entry name y
  for entry in "${buttons[@]}"; do
    read -r name y <<<"$entry"
    # No curve before the window opens: a picture of the window closed before it, not yet
    # redrawn, cannot stand for this one.
    within 20 no_curve_shown || fail "a curve is shown before the $name window opens ($green green pixels)"
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --window "$main" $((WIDTH - 52)) "$y" click 1
    within 20 second_curve_shown || fail "no second curve in the $name window ($green green pixels)"
    shoot "$main" "_${name}$2"
    # The button again closes the window.
    xdotool mousemove --window "$main" $((WIDTH - 52)) "$y" click 1
  done
  keys_to "$main" alt+F4
  answer_quit_questions "$main" Escape
}

run 0 _ru.png
run 1 _en.png
echo "e2e graph kind windows: ok"
