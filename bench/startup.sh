#!/usr/bin/env bash
# Start-up of the real program beside a bare Qt window with as many widgets,
# both on a fresh Xvfb: time until the first window is mapped and peak memory
# by then, medians over interleaved runs.
#   bench/startup.sh [RUNS]      (after ./build.sh has built the project)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-25}
build=${BUILD_DIR:-build}
probe="$build/tools/window_probe"

n=110
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
workdir=$(mktemp -d)
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$workdir"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
export DISPLAY=":$n" XDG_RUNTIME_DIR="$workdir"
chmod 700 "$workdir"

# One warm-up each, so that both start from a warm file cache.
"$probe" "$build/Qirelo" >/dev/null
"$probe" "$build/bench/bare_window" >/dev/null
for _ in $(seq "$runs"); do
  "$probe" "$build/Qirelo" >>"$workdir/program"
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
