#!/usr/bin/env bash
# Reports what clang-tidy finds in the program's sources (.clang-tidy: bugprone checks, and
# functions too complex or taking too many parameters). Reported, never enforced.
#   scripts/tidy.sh [build-folder] [files...]
# The build folder (build-tidy by default) must be configured without precompiled headers and
# without the unity build, so that compile_commands.json holds each file's own command and no
# GCC precompiled header, which clang-tidy cannot read; configuring is enough, nothing needs
# building:
#   cmake -S . -B build-tidy -G Ninja -DVELT_PCH=OFF -DVELT_UNITY=OFF
# Without files, every .cpp file git knows in the tree is checked (the program, its tests,
# benchmarks and fuzz targets), so a new folder is checked as soon as it holds a file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tidy}
shift || true
options="-G Ninja -DVELT_PCH=OFF -DVELT_UNITY=OFF"
commands=$build/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "No compile_commands.json in $build: configure it first (cmake -S $root -B $build $options)." >&2
  exit 2
fi
# A folder of the normal builds (build-test, build) has both: the tidy folder is another one.
refuse() {
  echo "$build $1: configure a folder for clang-tidy with -DVELT_PCH=OFF -DVELT_UNITY=OFF" \
    "(cmake -S $root -B $root/build-tidy $options) and run scripts/tidy.sh again." >&2
  exit 2
}
if grep -q 'cmake_pch' "$commands"; then
  refuse "uses precompiled headers, which clang-tidy cannot read"
fi
if grep -q '/Unity/unity_' "$commands"; then
  refuse "is a unity build, whose files have no command of their own"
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
