#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example four-bar whose dependency set
# plots the rocker angle and the rocker's angular velocity against the crank angle, with the
# model standing at position 10, opens the parameter-dependencies window with its command
# (its tool button) and keeps a screenshot of the main window with the graph, once in Russian and once
# in English: PREFIX_ru.png, PREFIX_en.png. Fails when no second curve (green, the second
# colour of the palette) was drawn.
# Usage: e2e_dependency_window.sh path/to/velt [PREFIX]
set -euo pipefail
velt="$1"
shot_prefix="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

model="$work/models/four_bar"
mkdir -p "$work/models" "$work/rep"
cp -r "$src_dir/examples/four_bar" "$model"
# The dependency set of the model record: two curves drawn as lines, the rocker's angle
# (vector 3, alpha) and its angular velocity against the crank's angle (vector 1, alpha);
# the model's current position 10.
python3 - "$model/four_bar.vlt" <<'EOF'
import struct, sys
path = sys.argv[1]
b = bytearray(open(path, 'rb').read())
zav = 31336
struct.pack_into('<i', b, 748, 10)            # current position
struct.pack_into('<ii', b, zav + 44, 1, 2)    # view style: curve; two curves
for i, (ycode, yvec) in enumerate([(0, 3), (1, 3)]):
    g = zav + 884 + 152 * i
    # operation, X vector, Y vector, X code, Y code, X component, Y component
    struct.pack_into('<iiiiiii', b, g, 4, 1, yvec, 0, ycode, 1, 1)
    struct.pack_into('<i', b, g + 36, 0)      # shown
open(path, 'wb').write(b)
EOF

# One run: the model's language $1 (0 Russian, 1 English), the folder picker's title $2, the
# screenshot's name $3.
run() {
  sed -i "38s/.*/$1\r/" "$model/config.ini"
  start_velt
  open_model_folder "$2" "$model"
  local main
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  # The window's tool button "Зав. парам." / its English twin, in the output panel at the right.
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --window "$main" $((WIDTH - 52)) 197 click 1
  nap 3
  shoot "$main" "$3"
  local green
  green=$(convert "$work/shot.png" -fill black +opaque '#008000' -fill white -opaque '#008000' \
    -format '%[fx:round(mean*w*h)]' info:)
  [ "$green" -gt 100 ] || fail "no curve drawn in $3 ($green green pixels)"
  quit_velt
}

run 0 '^Выбор папки данных векторной модели' _ru.png
run 1 '^Выбор папки данных векторной модели' _en.png
echo "e2e dependency window: ok"
