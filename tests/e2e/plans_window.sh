#!/usr/bin/env bash
# The real velt binary under Xvfb: opens a copy of the example four-bar, opens the position
# plans and the structure of the vector model from their tool buttons, plays frame by frame
# to position 9 with the keyboard, saves the model, and checks on the screenshot that the
# joint of coupler and rocker at position 9 is drawn where the closed-form solution and the
# view the plans were fitted to (as the saved model holds it) put it (within 2 px), and that
# the view keeps the whole cycle in the drawing. Does it once in Russian and once in English
# and keeps the pictures:
# PREFIX_ru.png, PREFIX_en.png (main window with both windows and the run window).
# Usage: plans_window.sh path/to/velt [PREFIX]
set -euo pipefail
velt="$1"
shot_prefix="${2:-}"
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
pid=""
source "$src_dir/tests/support/x11_session.sh"
start_xvfb

# The model folder is named as its model: the open reads four_bar/four_bar.vlt.
model="$work/models/four_bar"
mkdir -p "$work/models"
cp -r "$src_dir/examples/four_bar" "$model"

# A click lets the plans redraw before the next step.
click_pause=1.5

run_once() {  # run_once LANGUAGE(ru|en) PICKER_TITLE
  local lang=$1 picker_title=$2 main run
  start_velt
  open_model_folder "$picker_title" "$model"
  main=$(wait_window '^ VELT v\.23\.03\.14 ') || fail "model not opened"
  # Room for the plans window as it opens.
  xdotool windowsize --sync "$main" 1280 1000 2>/dev/null || xdotool windowsize "$main" 1280 1000
  nap 1
  # The output panel stands at the right edge: the plans of positions.
  click_at "$main" -52 152
  # The input panel at the left edge: frame by frame.
  click_at "$main" 46 594
  run=$(wait_window '^(Покадровое движение модели|Frame-by-frame motion)') || fail "no run window"
  # Any key that no button takes is a forward command: ten of them draw positions 0 to 9.
  for _ in $(seq 10); do keys_to "$run" f; done
  nap 1.5
  # The run window stands aside so that the drawing shows whole.
  xdotool windowmove "$run" 1000 900 2>/dev/null || true
  nap 1
  shoot root "_$lang.png"
  # The model saved, with the view the plans were fitted to.
  local saved
  saved=$(stat -c %Y.%s "$model/four_bar.vlt")
  keys_to "$main" ctrl+s
  for _ in $(seq 50); do [ "$(stat -c %Y.%s "$model/four_bar.vlt")" != "$saved" ] && break; nap 0.1; done
  nap 1
  check_joint "$work/shot.png" || fail "the coupler-rocker joint is not where it belongs ($lang)"
  # The structure of the vector model over it, for the record.
  click_at "$main" -52 83
  nap 1.5
  import -display "$display" -window root "$work/shot.png"
  [ -n "$shot_prefix" ] && cp "$work/shot.png" "${shot_prefix}_structure_$lang.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The joint of coupler and rocker at position 9 (crank at 90 degrees) by the closed form of
# the four-bar, put on the screen by the view that fits the extent of the whole cycle into
# the plans' drawing, which is found on the screenshot as the large white area of the
# window's picture. The joint must have ink within 2 px.
check_joint() {
  convert "$1" -depth 8 "$work/shot.ppm"
  python3 - "$work/shot.ppm" "$model/four_bar.vlt" <<'PY'
import math, struct, sys
data = open(sys.argv[1], 'rb').read()
# P6 header: magic, width, height, maxval, each followed by white space.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos+1].isspace(): pos += 1
    start = pos
    while not data[pos:pos+1].isspace(): pos += 1
    fields.append(data[start:pos])
pos += 1
W, H = int(fields[1]), int(fields[2])
px = data[pos:]
def rgb(x, y):
    i = 3 * (y * W + x)
    return px[i], px[i+1], px[i+2]
white = (255, 255, 255)
# The drawing is the one large white area: the columns and then the rows where most pixels
# are white (the mechanism's lines are thin, the panel's white edits small).
def mostly_white_run(count, total, size):
    # Lines of the mechanism may cross a few whole rows or columns: gaps up to 3 are bridged.
    good = [count(i) > 0.35 * total for i in range(size)]
    best, start, gap = (0, 0), None, 0
    for i in range(size + 1):
        if i < size and good[i]:
            if start is None: start = i
            gap, end = 0, i + 1
        elif start is not None:
            gap += 1
            if gap > 3 or i == size:
                if end - start > best[1] - best[0]: best = (start, end)
                start, gap = None, 0
    return best
left, right = mostly_white_run(lambda x: sum(rgb(x, y) == white for y in range(0, H, 3)), H / 3, W)
top, bottom = mostly_white_run(lambda y: sum(rgb(x, y) == white for x in range(left, right, 3)),
                               (right - left) / 3, H)
width, height = right - left, bottom - top

# The four-bar: crank 0.1, coupler 0.3, rocker 0.25, frame 0.3 m; crank at 10 degrees a step.
a, b, c, d = 0.1, 0.3, 0.25, 0.3
def joint(th):
    ax, ay = a * math.cos(th), a * math.sin(th)
    ex, ey = d - ax, -ay
    e = math.hypot(ex, ey)
    along = (b * b - c * c + e * e) / (2 * e)
    across = math.sqrt(b * b - along * along)
    return ax + (along * ex - across * ey) / e, ay + (along * ey + across * ex) / e, ax, ay
xs, ys = [0.0, d], [0.0, 0.0]
for k in range(37):
    bx, by, ax, ay = joint(2 * math.pi * k / 36)
    xs += [bx, ax]; ys += [by, ay]
# The view of the saved model (its plan settings inside the model record): the screen point of
# the model's origin and the scale. The plans fit it to what they draw, the labels and symbols
# beside the links included, so the scale is at most the one that fits the extent of the
# vector ends into the drawing rectangle 0..W, 0..H-40, and every vector end of the cycle
# lies within the drawing.
record = open(sys.argv[2], 'rb').read()
plan = 28176
ox, oy = struct.unpack('<2d', record[plan + 1088:plan + 1104])
scale, = struct.unpack('<d', record[plan + 1128:plan + 1136])
r, btm = width, height - 40
dx, dy = max(xs) - min(xs), max(ys) - min(ys)
extent_scale = min((r - 30) / dx, (btm - 40) / dy)
if not 0.5 * extent_scale < scale <= extent_scale + 1e-6:
    print(f"scale {scale} against {extent_scale} for the extent"); sys.exit(1)
for x, y in zip(xs, ys):
    ex, ey = ox + scale * x, oy - scale * y
    if not (0 <= ex < r and 0 <= ey < btm):
        print(f"vector end ({x:.3f},{y:.3f}) drawn at ({ex:.1f},{ey:.1f}), outside the drawing"); sys.exit(1)
bx, by, _, _ = joint(2 * math.pi * 9 / 36)
sx, sy = left + ox + scale * bx, top + oy - scale * by
print(f"drawing {width}x{height} at ({left},{top}); scale {scale:.1f} px/m; joint at ({sx:.1f},{sy:.1f})")
ink = [(x, y) for x in range(int(sx) - 2, int(sx) + 3) for y in range(int(sy) - 2, int(sy) + 3)
       if rgb(x, y) != white]
sys.exit(0 if ink else 1)
PY
}

run_once ru '^Выбор папки данных векторной модели'
# English from the start: the program's language file and the model both say so.
sed -i '38s/.*/1\r/' "$model/config.ini"
printf '1\r\n' > "$work/home/li.ini"
run_once en '^Selecting the vector model data folder'
echo "e2e plans window: ok"
