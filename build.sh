#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The project's one entry point: installs what is missing, builds, then
#   ./build.sh run     starts the program
#   ./build.sh test    runs every test: the format check, the main build, then
#                      the loan library on the emulated 80-bit type and as
#                      32-bit x86 code, the whole suite under AddressSanitizer
#                      and UBSan, a bounded run of the differential fuzzer,
#                      and the Debian package (built, validated, started from
#                      a temporary root)
#   ./build.sh unit    only the main build's tests (quick)
#   ./build.sh bench   runs the benchmarks
#   ./build.sh windows the whole program for 64-bit Windows: its libraries
#                      cross-built once from Debian's sources (cached), the
#                      window tests under Wine, the installer and the zip,
#                      and the installed program tried under Wine
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
jobs=$(nproc)

./tools/install-deps.sh

# configure_and_build DIR [CMAKE OPTIONS...]: configures when the folder is
# new or its options changed, then builds; quiet when nothing changed.
configure_and_build() {
  local dir=$1
  shift
  # Every build this script makes stops on a warning of the project's own.
  set -- "$@" -DQIRELO_WARNINGS_AS_ERRORS=ON
  local wanted
  wanted=$(printf '%s\n' "$@")
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.build-options" 2>/dev/null)" != "$wanted" ]; then
    # A fresh cache, so that an option left out takes its default again.
    cmake --fresh -S . -B "$dir" --log-level=WARNING -DCMAKE_RULE_MESSAGES=OFF "$@" >/dev/null
    printf '%s' "$wanted" >"$dir/.build-options"
  fi
  cmake --build "$dir" -j"$jobs" -- --no-print-directory -s 2>&1 | { grep -v "Built target" || true; }
}

# run_tests DIR [CTEST OPTIONS...]: CTest is the one runner.
run_tests() {
  local dir=$1
  shift
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600 "$@")
}

variant() {
  local name=$1
  shift
  echo "== $name"
  configure_and_build "$build_dir/variants/$name" "$@"
  # The package is built and checked from the main build only.
  run_tests "$build_dir/variants/$name" -LE package
}

# A Wine prefix of the run's own, gone with it.
wine_prefix() {
  [ -z "${WINEPREFIX:-}" ] || return 0
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
  # The tests run in parallel: with a fresh prefix, each would set it up and
  # start a server of its own, and one lost its server's folder to the other
  # (seen in CI). So the prefix is set up first and one server stays up, its
  # background processes started here: started by a test, they would hold
  # CTest's output pipe open after the test ends.
  wineboot --init >/dev/null 2>&1
  wineserver --wait
  wineserver --persistent
  wine cmd /c exit >/dev/null 2>&1 </dev/null
}

# The loan library, the platform layer and their tests built for Windows
# with mingw-w64 and run under Wine. 32-bit Windows programs need a kernel
# that runs 32-bit code.
windows_variants() {
  wine_prefix
  for arch in x86_64 i686; do
    local options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-$arch.cmake "${calc_only[@]}" -DQIRELO_GTEST_FROM_SOURCE=ON)
    if [ $arch = x86_64 ] || ./tools/runs-32bit-code.sh; then
      variant windows-$arch "${options[@]}"
    else
      echo "== windows-$arch: built; not run, this machine's kernel runs no 32-bit x86 programs"
      configure_and_build "$build_dir/variants/windows-$arch" "${options[@]}"
    fi
  done
}

# The whole program for Windows with the libraries in PREFIX: built, its
# tests run under Wine; with "package", also the installer and the zip,
# and the installed program tried.
windows_program() {
  local prefix=$1 dir=$build_dir/windows
  wine_prefix
  echo "== windows program"
  configure_and_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQIRELO_BUILD_TESTS=ON -DQIRELO_GTEST_FROM_SOURCE=ON
  run_tests "$dir"
  [ "${2:-}" = package ] || return 0
  echo "== windows package"
  # makensis reads paths from its script's folder: all of them whole.
  dir=$(cd "$dir" && pwd)
  local stage=$dir/stage version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
  rm -rf "$stage"
  cmake --install "$dir" --prefix "$stage" --strip >/dev/null
  mv "$stage/bin" "$stage/Qirelo"
  # The uninstaller takes away what was installed, and nothing else.
  (cd "$stage/Qirelo" && {
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  }) >"$dir/uninstall-files.nsh"
  local installer=$dir/Qirelo-$version-windows-x86_64-setup.exe zip=$dir/Qirelo-$version-windows-x86_64.zip
  makensis -V2 -DSTAGE="$stage/Qirelo" -DOUTFILE="$installer" -DUNINSTALL_FILES="$dir/uninstall-files.nsh" \
    "$dir/installer.nsi"
  rm -f "$zip"
  (cd "$stage" && cmake -E tar cf "$zip" --format=zip Qirelo)
  ./tools/windows-check.sh "$installer" "$build_dir/tools/window_probe"
  echo "windows: $installer"
  echo "windows: $zip"
}

# The main build has the tests, the benchmarks and the tools they use.
main_options=(-DQIRELO_BUILD_TESTS=ON -DQIRELO_BUILD_BENCH=ON)
# The variants that build only the loan library, the platform layer and their tests.
calc_only=(-DQIRELO_BUILD_GUI=OFF)

case "${1:-}" in
  run)
    configure_and_build "$build_dir" "${main_options[@]}"
    exec ./tools/run.sh "$build_dir/bin/Qirelo"
    ;;
  unit)
    configure_and_build "$build_dir" "${main_options[@]}"
    run_tests "$build_dir" -LE package
    ;;
  test)
    echo "== format"
    ./tools/check-format.sh
    configure_and_build "$build_dir" "${main_options[@]}"
    echo "== main build"
    run_tests "$build_dir" -LE package
    variant emulated-extended "${calc_only[@]}" -DQIRELO_EMULATED_EXTENDED=ON
    if ./tools/runs-32bit-code.sh; then
      variant x86-32 "${calc_only[@]}" -DCMAKE_CXX_FLAGS=-m32 -DQIRELO_GTEST_FROM_SOURCE=ON
    else
      echo "== x86-32: skipped, this machine's kernel runs no 32-bit x86 programs"
    fi
    variant sanitizers -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    variant fuzz "${calc_only[@]}" -DQIRELO_BUILD_TESTS=OFF -DQIRELO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
    windows_variants
    # The whole program for Windows where its libraries are built already;
    # building them is the Windows command's first run.
    if prefix=$(./tools/windows-deps.sh --built); then
      windows_program "$prefix"
    else
      echo "== windows program: skipped, its libraries are not built here (./build.sh windows builds them once)"
    fi
    echo "== package"
    run_tests "$build_dir" -L package
    ;;
  bench)
    configure_and_build "$build_dir" "${main_options[@]}"
    "$build_dir/bench/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    QT_QPA_PLATFORM=offscreen "$build_dir/bin/schedule_bench" --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true
    ;;
  windows)
    ./tools/install-deps.sh windows
    prefix=$(./tools/windows-deps.sh)
    # The window probe that tries the installed program is a Linux tool.
    configure_and_build "$build_dir" "${main_options[@]}"
    windows_program "$prefix" package
    ;;
  *)
    echo "usage: $0 run|test|unit|bench|windows" >&2
    exit 2
    ;;
esac
