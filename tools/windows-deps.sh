#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the program needs for 64-bit Windows, cross-built once from Debian's
# own sources into a cache outside the source tree: Qt (qtbase and Qt
# Charts, the host's version, whose moc, rcc and uic serve as the host
# tools), then FreeType and Poppler for PDFs, libzip for .xlsx, Leptonica and
# Tesseract for scans. One prefix per Qt version; each library is stamped
# with its own version there, so a second run builds nothing and a newer
# source package rebuilds only its library. Prints the prefix.
set -euo pipefail

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
cache=${QIRELO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qirelo-windows}
prefix=$cache/qt-$qt_version-x86_64
jobs=$(nproc)

# --built: the prefix if everything is built already, else fail quietly.
if [ "${1:-}" = --built ]; then
  for stamp in qt6-base qt6-charts freetype libpng1.6 libjpeg-turbo poppler libzip leptonlib tesseract; do
    compgen -G "$prefix/.built-$stamp-*" >/dev/null || exit 1
  done
  echo "$prefix"
  exit 0
fi

# The source package's version in this release (as apt-get source takes it).
source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}
built() { [ -f "$prefix/.built-$1-$2" ]; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Debian's sources: a deb-src line for the release, where none is given.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $sudo tee /etc/apt/sources.list.d/qirelo-deb-src.sources >/dev/null
  $sudo apt-get update -qq
fi

# The toolchain: mingw-w64 with POSIX threads, the prefix searched as well;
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
# pkg-config looks in the prefix and mingw's own folder only.
set(ENV{PKG_CONFIG_LIBDIR} "$prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
TOOLCHAIN

work=""
# fetch PACKAGE VERSION: its source unpacked in a fresh work folder; cd there.
fetch() {
  work=$cache/build-$1
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work"
  apt-get source -qq "$1=$2" >fetch.log 2>&1 || { cat fetch.log >&2; exit 1; }
  source_dir=$work/$(find . -maxdepth 1 -mindepth 1 -type d | head -1)
}
# Each step's output in a log of its own, shown where the step fails.
step() {
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "windows-deps: failed, see $log" >&2; exit 1; }
}
# cmake_library NAME [OPTIONS...]: the unpacked source configured, built and
# installed into the prefix as shared libraries.
cmake_library() {
  local name=$1
  shift
  step "configure-$name" cmake -S "$source_dir" -B "$work/build" -G Ninja --log-level=WARNING \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=ON "$@"
  step "build-$name" nice cmake --build "$work/build" -j"$jobs"
  step "install-$name" cmake --install "$work/build"
}
# cmake_package PACKAGE CMAKE_NAME [OPTIONS...]: the release's source
# package, fetched, mended by patch_PACKAGE where one is defined, built and
# installed as cmake_library does; once per version.
cmake_package() {
  local package=$1 name=$2 version stamp
  shift 2
  version=$(source_version "$package")
  # A mended library's stamp names its mend too: a changed mend rebuilds it.
  stamp=$version
  if declare -F "patch_$package" >/dev/null; then
    stamp=$version+$(declare -f "patch_$package" | sha1sum | cut -c1-8)
  fi
  built "$package" "$stamp" && return 0
  fetch "$package" "$version"
  if declare -F "patch_$package" >/dev/null; then "patch_$package"; fi
  cmake_library "$name" "$@"
  done_with "$package" "$stamp"
}
done_with() {
  rm -f "$prefix/.built-$1-"*
  touch "$prefix/.built-$1-$2"
  cd "$cache"
  rm -rf "$work"
  echo "windows-deps: $1 $2 built" >&2
}

if ! built qt6-base "$qt_version"; then
  fetch qt6-base "$qt_version"
  # Debian's source leaves out the Wintab header, so no tablet events; the
  # Windows platform plugin of 6.4.2 does not build without OpenGL.
  cmake_library qtbase -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF
  done_with qt6-base "$qt_version"
fi

version=$(dpkg-query -W -f='${Version}' qt6-charts-dev)
if ! built qt6-charts "$version"; then
  fetch qt6-charts "$version"
  mkdir -p build
  (cd build && step configure-charts "$prefix/bin/qt-configure-module" "$source_dir" -- -G Ninja)
  step build-charts nice cmake --build build -j"$jobs"
  step install-charts cmake --install build
  done_with qt6-charts "$version"
fi

cmake_package freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

# PNG and JPEG: Tesseract keeps each line's picture as a PNG in memory
# (without libpng Leptonica falls back to BMP, and the lines read worse);
# scans in a PDF are mostly JPEG, decoded here without libjpeg's assembly
# (no nasm): a scan's page is decoded once.
cmake_package libpng1.6 libpng -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
cmake_package libjpeg-turbo libjpeg-turbo -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

# PDFs: Poppler's Qt 6 binding alone, JPEG by libjpeg; no colour
# management, no JPEG 2000, no signatures.
cmake_package poppler poppler -DENABLE_QT6=ON -DENABLE_QT5=OFF -DENABLE_CPP=OFF -DENABLE_GLIB=OFF \
  -DENABLE_GOBJECT_INTROSPECTION=OFF -DENABLE_UTILS=OFF -DENABLE_LIBCURL=OFF -DENABLE_BOOST=OFF \
  -DENABLE_LCMS=OFF -DENABLE_LIBOPENJPEG=none -DENABLE_DCTDECODER=libjpeg -DENABLE_NSS3=OFF \
  -DENABLE_GPGME=OFF -DWITH_TIFF=OFF -DWITH_NSS3=OFF -DWITH_Cairo=OFF -DWITH_GLIB=OFF \
  -DBUILD_GTK_TESTS=OFF -DBUILD_QT5_TESTS=OFF -DBUILD_QT6_TESTS=OFF -DBUILD_CPP_TESTS=OFF \
  -DBUILD_MANUAL_TESTS=OFF -DRUN_GPERF_IF_PRESENT=OFF

cmake_package libzip libzip -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
  -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

# Scans: the pictures reach Tesseract as pixels; Leptonica keeps its
# lines as PNG.
cmake_package leptonlib leptonica -DSW_BUILD=OFF -DBUILD_PROG=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON

# Its build names Winsock's library as MSVC spells it; mingw's is lower case.
# The random values a line's network gets beyond the line's edges come from
# std::minstd_rand, whose seed is cut to 32 bits where uint_fast32_t is 32
# bits wide (Windows): the same page read differently there. The same
# engine on 64 bits gives Linux's numbers.
patch_tesseract() {
  sed -i 's/set(LIB_Ws2_32 Ws2_32)/set(LIB_Ws2_32 ws2_32)/' "$source_dir/CMakeLists.txt"
  sed -i 's/std::minstd_rand e;/std::linear_congruential_engine<std::uint_fast64_t, 48271, 0, 2147483647> e;/' \
    "$source_dir/src/ccutil/helpers.h"
}
cmake_package tesseract tesseract -DSW_BUILD=OFF -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF \
  -DGRAPHICS_DISABLED=ON -DDISABLE_ARCHIVE=ON -DDISABLE_CURL=ON -DINSTALL_CONFIGS=OFF \
  -DLeptonica_DIR="$prefix/lib/cmake/leptonica"

# Qt's own Chinese texts and Tesseract's Simplified Chinese data are data
# for any system: Debian's (qt6-translations-l10n, tesseract-ocr-chi-sim),
# where the Windows Qt and Tesseract look for them.
mkdir -p "$prefix/translations" "$prefix/share/tessdata"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$prefix/translations/"
cp /usr/share/tesseract-ocr/5/tessdata/chi_sim.traineddata "$prefix/share/tessdata/"

echo "$prefix"
