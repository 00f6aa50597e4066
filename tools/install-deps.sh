#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the headless run need.
# Idempotent and quiet: asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-qpa-plugins qt6-charts-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libbenchmark-dev libboost-dev
  libpoppler-qt6-dev libfreexl-dev libzip-dev libtesseract-dev tesseract-ocr-chi-sim
  g++-multilib clang libclang-rt-14-dev
  fonts-wqy-microhei
  xvfb xauth x11vnc x11-utils openbox
  qt6-translations-l10n
  dpkg-dev desktop-file-utils appstream poppler-utils shared-mime-info xdg-utils libglib2.0-bin
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64
)

# The Windows package (./build.sh windows): sources fetched and unpacked,
# built with Ninja, the installer made with NSIS.
if [ "${1:-}" = windows ]; then
  packages+=(dpkg-dev ninja-build nsis libz-mingw-w64-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
need_root() {
  [ -z "$sudo" ] || command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: $*" >&2; exit 1; }
}
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  need_root "${missing[@]}"
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine's 32-bit half, only where the kernel runs 32-bit x86 programs at all
# (some virtual machines' kernels do not).
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed' &&
  "$(dirname "$0")/runs-32bit-code.sh"; then
  need_root wine32
  echo "install-deps: installing wine32"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
fi
