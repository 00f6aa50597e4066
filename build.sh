#!/usr/bin/env bash
# The project's one entry point: installs what is missing, builds, then
#   ./build.sh run     starts the program
#   ./build.sh test    runs every test
#   ./build.sh bench   runs the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}

./tools/install-deps.sh
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" --log-level=WARNING -DCMAKE_RULE_MESSAGES=OFF >/dev/null
fi
cmake --build "$build_dir" -j"$(nproc)" -- --no-print-directory -s 2>&1 | { grep -v "Built target" || true; }

case "${1:-}" in
  run)   exec ./tools/run.sh "$build_dir/Qirelo" ;;
  test)  cd "$build_dir" && ctest --output-on-failure -j"$(nproc)" ;;
  bench) "$build_dir/bench/calc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true ;;
  *)     echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
