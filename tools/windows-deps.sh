#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for 64-bit Windows (qtbase and Qt Charts), cross-built once from
# Debian's own sources (the same version as the host's Qt, whose moc, rcc
# and uic serve as the host tools) into a cache outside the source tree,
# keyed by that version; a second run finds it built and does nothing.
# Prints the install prefix.
set -euo pipefail

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
cache=${QIRELO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qirelo-windows}
prefix=$cache/qt-$version-x86_64
if [ -f "$prefix/.built" ]; then
  echo "$prefix"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Debian's sources: a deb-src line for the release, where none is given.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $sudo tee /etc/apt/sources.list.d/qirelo-deb-src.sources >/dev/null
  $sudo apt-get update -qq
fi

work=$cache/build-qt-$version
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source -qq "qt6-base=$version" >fetch.log 2>&1 || { cat fetch.log >&2; exit 1; }
source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
# The toolchain: mingw-w64 with POSIX threads, Qt's prefix searched as well;
# kept in the prefix, as the installed Qt's own toolchain file loads it.
mkdir -p "$prefix/lib/cmake"
toolchain=$prefix/lib/cmake/qirelo-mingw-toolchain.cmake
cat >"$toolchain" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
# Each step's output in a log of its own, shown where the step fails.
step() {
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "windows-qt: failed, see $log" >&2; exit 1; }
}
# Debian's source leaves out the Wintab header, so no tablet events; the
# Windows platform plugin of 6.4.2 does not build without OpenGL.
step configure cmake -S "$source_dir" -B qtbase -G Ninja --log-level=WARNING \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF
step build nice cmake --build qtbase
step install cmake --install qtbase
# Qt Charts, the same way, with the Qt just built.
charts_version=$(dpkg-query -W -f='${Version}' qt6-charts-dev)
apt-get source -qq "qt6-charts=$charts_version" >fetch-charts.log 2>&1 || { cat fetch-charts.log >&2; exit 1; }
charts_dir=$(find . -maxdepth 1 -type d -name 'qt6-charts-*' | head -1)
mkdir -p qtcharts
(cd qtcharts && step configure-charts "$prefix/bin/qt-configure-module" "../$charts_dir" -- -G Ninja)
step build-charts nice cmake --build qtcharts
step install-charts cmake --install qtcharts
touch "$prefix/.built"
rm -rf "$work"
echo "$prefix"
