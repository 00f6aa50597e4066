#!/usr/bin/env bash
# The project's one entry point: installs what is missing, builds, then
#   ./build.sh run     starts the program
#   ./build.sh test    runs every test: the main build, then the loan library
#                      on the emulated 80-bit type and as 32-bit x86 code, the
#                      whole suite under AddressSanitizer and UBSan, and a
#                      bounded run of the differential fuzzer, and the Debian
#                      package (built, validated, started from a temporary root)
#   ./build.sh unit    only the main build's tests (quick)
#   ./build.sh bench   runs the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
jobs=$(nproc)

./tools/install-deps.sh

# configure_and_build DIR [CMAKE OPTIONS...]: quiet when nothing changed.
configure_and_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" --log-level=WARNING -DCMAKE_RULE_MESSAGES=OFF "$@" >/dev/null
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

configure_and_build "$build_dir"

case "${1:-}" in
  run)
    exec ./tools/run.sh "$build_dir/Qirelo"
    ;;
  unit)
    run_tests "$build_dir" -LE package
    ;;
  test)
    echo "== main build"
    run_tests "$build_dir" -LE package
    calc_only=(-DQIRELO_BUILD_GUI=OFF -DQIRELO_BUILD_BENCH=OFF)
    variant emulated-extended "${calc_only[@]}" -DQIRELO_EMULATED_EXTENDED=ON
    variant x86-32 "${calc_only[@]}" -DCMAKE_CXX_FLAGS=-m32 -DQIRELO_GTEST_FROM_SOURCE=ON
    variant sanitizers -DQIRELO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    variant fuzz "${calc_only[@]}" -DQIRELO_BUILD_TESTS=OFF -DQIRELO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
    echo "== package"
    run_tests "$build_dir" -L package
    ;;
  bench)
    "$build_dir/bench/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    ;;
  *)
    echo "usage: $0 run|test|unit|bench" >&2
    exit 2
    ;;
esac
