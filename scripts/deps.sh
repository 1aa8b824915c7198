#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test VELT.
# Skips the install when every package is already there.
set -euo pipefail

VELT_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  # zlib: the deflate and checksums of the PNG pictures inside the RTF report.
  zlib1g-dev
  # The keyboard library's headers: Qt's Gui package looks for them (XKB) when CMake
  # configures, and says "Could NOT find XKB" without them.
  libxkbcommon-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fontconfig locales-all
  xvfb xauth xdotool imagemagick x11-utils
  clang-format-14 universal-ctags
  # clang 14: ./test checks every file with it; its libFuzzer runtime (libclang-rt) builds
  # the fuzzers of fuzz/README.md.
  clang-14 libclang-rt-14-dev
  # lld: ./test links its sanitizer build with it.
  lld
  python3-ezdxf
  # The word processor: the viewer a fresh print.cfg names (lowriter, in a window of its
  # own), and the converter the report tests read RTF reports with.
  libreoffice-writer
)

missing=()
for p in "${VELT_PACKAGES[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
  "${SUDO[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
