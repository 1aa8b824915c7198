#!/usr/bin/env bash
# ThreadSanitizer over the windows that run on a thread of their own: the parametric analysis
# and synthesis window suites, whose cases solve the model in a window while a run computes
# on its copy (TheModelSolvedDuringARunSeesNoTrialValueAndThenTheValueKept,
# AReducedLoadsWindowOpenedDuringALongRunSolvesTheModelBesideIt). Qt is not built with the
# sanitizer, so a report whose two accesses both happen in Qt or the system libraries tells
# nothing of the program and is only counted; a report with an access in the program's own
# code (its first frame in a source file under this folder) fails the run. Not a step of
# ./test: the instrumented build of the libraries the suites need takes some ten minutes more
# on two cores.
# Usage: scripts/tsan.sh [BUILD_FOLDER]   (build-tsan by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tsan}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELT_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target analysis_window_tests
log=$(mktemp)
trap 'rm -f "$log"' EXIT
TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 exitcode=0" \
  QT_QPA_PLATFORM=offscreen "$build/tests/analysis/analysis_window_tests" 2>"$log" || {
  cat "$log"
  echo "the suites failed under ThreadSanitizer"
  exit 1
}
# The first frame of each access of each report that is not the sanitizer's own (an
# allocation's interceptor): the program's when it names a source file of $root.
python3 - "$log" "$root" <<'PY'
import re, sys
log, root = sys.argv[1], sys.argv[2]
text = open(log, errors="replace").read()
reports = text.split("WARNING: ThreadSanitizer")[1:]
ours = []
for r in reports:
    firsts = []
    for access in re.findall(r"(?:Read|Write|Atomic \w+|Previous \w+) of size [^\n]*\n((?:\s+#\d+ [^\n]*\n)+)", r):
        frames = [f for f in access.splitlines() if "libtsan" not in f]
        if frames:
            firsts.append(frames[0])
    if any(root + "/" in f and root + "/build" not in f for f in firsts):
        ours.append(r)
print(f"ThreadSanitizer: {len(reports)} reports, {len(ours)} on the program's data")
for r in ours:
    print("WARNING: ThreadSanitizer" + r)
sys.exit(1 if ours else 0)
PY
