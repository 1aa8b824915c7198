#!/usr/bin/env bash
# Reports what clang-tidy finds in the program's sources (.clang-tidy: bugprone checks, and
# functions too complex or taking too many parameters). Reported, never enforced.
#   scripts/tidy.sh [build-folder] [files...]
# The build folder must be configured (it holds compile_commands.json); without files, every
# .cpp file git knows in the tree is checked (the program, its tests, benchmarks and fuzz
# targets), so a new folder is checked as soon as it holds a file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
shift || true
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No compile_commands.json in $build: configure it first (cmake -S . -B $build -G Ninja)." >&2
  exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy-14 is not installed (apt-get install clang-tidy-14)." >&2
  exit 2
fi
if [ $# -eq 0 ]; then
  mapfile -t files < <(cd "$root" && git ls-files --cached --others --exclude-standard '*.cpp')
  set -- "${files[@]/#/$root/}"
fi
for f in "$@"; do
  "$tidy" -p "$build" --quiet "$f" 2>/dev/null || true
done
