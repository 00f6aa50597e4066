#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the real program beside a bare Qt window with as many widgets,
# both on a fresh Xvfb: time until the first window is mapped and peak memory
# by then, medians over interleaved runs.
#   bench/startup.sh [RUNS]      (after ./build.sh has built the project)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-25}
build=${BUILD_DIR:-build}
probe="$build/tools/window_probe"
program=${PROGRAM:-$build/bin/Qirelo}

. tools/virtual-display.sh
workdir=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$workdir"' EXIT
start_virtual_display "$workdir"
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One warm-up each, so that both start from a warm file cache.
"$probe" "$program" >/dev/null
"$probe" "$build/bench/bare_window" >/dev/null
for _ in $(seq "$runs"); do
  "$probe" "$program" >>"$workdir/program"
  "$probe" "$build/bench/bare_window" >>"$workdir/bare"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p_ms=$(cut -d' ' -f1 "$workdir/program" | median); b_ms=$(cut -d' ' -f1 "$workdir/bare" | median)
p_kb=$(cut -d' ' -f2 "$workdir/program" | median); b_kb=$(cut -d' ' -f2 "$workdir/bare" | median)
printf '%-14s %12s %14s\n' "" "mapped (ms)" "peak RSS (KiB)"
printf '%-14s %12s %14s\n' "Qirelo" "$p_ms" "$p_kb" "bare window" "$b_ms" "$b_kb"
awk -v a="$p_ms" -v b="$b_ms" -v c="$p_kb" -v d="$b_kb" \
  'BEGIN { printf "%-14s %12.3f %14.3f\n", "ratio", a / b, c / d }'
echo "(medians of $runs runs each)"
