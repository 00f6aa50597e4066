#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless run as a user meets it: tools/run.sh without a display serves
# a virtual one with a window manager, the main window gets a frame with its
# caption, and stopping the run stops everything it started.
#   headless_run_check.sh RUN_SH PROGRAM       (QIRELO_PRODUCT_NAME: the caption)
set -euo pipefail
run_sh=$1
program=$2
out=$(mktemp)
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
setsid "$run_sh" "$program" >"$out" 2>&1 &
run=$!
trap 'kill -TERM "$run" 2>/dev/null || true; rm -f "$out"' EXIT

fail() { echo "headless run: $*" >&2; cat "$out" >&2; exit 1; }
display=""
for _ in $(seq 200); do
  display=$(sed -n 's/^Virtual display \(:[0-9]*\),.*/\1/p' "$out")
  [ -n "$display" ] && break
  sleep 0.05
done
[ -n "$display" ] || fail "no virtual display announced"
grep -q '^Connect a VNC viewer to 127.0.0.1:[0-9]* with the password [0-9a-f]*$' "$out" || fail "no VNC address"
export DISPLAY=$display

# The window manager names itself on the root window.
wm=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ -n "$wm" ] || fail "no window manager"
xprop -id "$wm" _NET_WM_NAME | grep -q '"Openbox"' || fail "the window manager is not openbox"

# The main window is among its clients, with a title bar.
framed=""
for _ in $(seq 200); do
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*window id # //p' | tr -d ','); do
    if xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -qF "\"$QIRELO_PRODUCT_NAME\""; then
      # left, right, top, bottom
      top=$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = [0-9]*, [0-9]*, \([0-9]*\), [0-9]*$/\1/p')
      [ -n "$top" ] && [ "$top" -gt 10 ] && framed=$w
    fi
  done
  [ -n "$framed" ] && break
  sleep 0.05
done
[ -n "$framed" ] || fail "the main window has no title bar"

# Stopping the run stops the program, the window manager, VNC and the display.
kill -TERM "$run"
wait "$run" 2>/dev/null || true
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 || break
  sleep 0.05
done
! xdpyinfo >/dev/null 2>&1 || fail "the virtual display outlived the run"
echo "headless run: $display served over VNC, openbox framed the main window ($framed)"
