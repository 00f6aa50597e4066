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

# Whether this kernel can run 32-bit x86 programs at all (some virtual
# machines' kernels are built without that).
runs_32bit_code() {
  local probe
  probe=$(mktemp -d)
  printf 'int main() { return 0; }\n' >"$probe/p.c"
  local ok=1
  gcc -m32 -o "$probe/p" "$probe/p.c" 2>/dev/null && "$probe/p" 2>/dev/null && ok=0
  rm -rf "$probe"
  return $ok
}

variant() {
  local name=$1
  shift
  echo "== $name"
  configure_and_build "$build_dir/variants/$name" "$@"
  # The package is built and checked from the main build only.
  run_tests "$build_dir/variants/$name" -LE package
}

# The main build has the tests, the benchmarks and the tools they use.
main_options=(-DQIRELO_BUILD_TESTS=ON -DQIRELO_BUILD_BENCH=ON)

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
    calc_only=(-DQIRELO_BUILD_GUI=OFF)
    variant emulated-extended "${calc_only[@]}" -DQIRELO_EMULATED_EXTENDED=ON
    if runs_32bit_code; then
      variant x86-32 "${calc_only[@]}" -DCMAKE_CXX_FLAGS=-m32 -DQIRELO_GTEST_FROM_SOURCE=ON
    else
      echo "== x86-32: skipped, this machine's kernel runs no 32-bit x86 programs"
    fi
    variant sanitizers -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    variant fuzz "${calc_only[@]}" -DQIRELO_BUILD_TESTS=OFF -DQIRELO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
    echo "== package"
    run_tests "$build_dir" -L package
    ;;
  bench)
    configure_and_build "$build_dir" "${main_options[@]}"
    "$build_dir/bench/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    QT_QPA_PLATFORM=offscreen "$build_dir/bin/schedule_bench" --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true
    ;;
  *)
    echo "usage: $0 run|test|unit|bench" >&2
    exit 2
    ;;
esac
