#!/usr/bin/env bash
# Lays out every C++ file of the tree by .clang-format (clang-format-14), in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.cc' | xargs -0 clang-format-14 -i
