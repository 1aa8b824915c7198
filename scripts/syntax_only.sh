#!/usr/bin/env bash
# The compiler launcher of a check build (VELT_SYNTAX_CHECK=ON): a source file is compiled for
# its errors and warnings only (-fsyntax-only), and an empty object stands in for the build's
# bookkeeping; a precompiled header, which the other files read, is made as the compiler makes
# it. The check build links nothing (CMakeLists.txt).
out=""
previous=""
for arg in "$@"; do
  [ "$previous" = "-o" ] && out=$arg
  previous=$arg
done
case "$out" in
  *.o) "$@" -fsyntax-only && : >"$out" ;;
  *) exec "$@" ;;
esac
