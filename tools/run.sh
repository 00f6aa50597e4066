#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program. Without a display it runs on a virtual one (Xvfb) that
# is served over VNC on the loopback address only, with a one-time password.
set -euo pipefail
exe=$1

if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  exec "$exe"
fi

echo "No display found: starting the program on a virtual display, served over VNC on 127.0.0.1 only."
. "$(dirname "$0")/virtual-display.sh"
workdir=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; stop_virtual_display; rm -rf "$workdir"; }
trap cleanup EXIT INT TERM
start_virtual_display "$workdir"
start_window_manager "$workdir"

password=$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
x11vnc -storepasswd "$password" "$workdir/passwd" >/dev/null 2>&1
port=$(x11vnc -display "$DISPLAY" -localhost -rfbauth "$workdir/passwd" -forever -shared -bg \
         -o "$workdir/x11vnc.log" 2>/dev/null | sed -n 's/^PORT=//p')
pids+=($(pgrep -f "x11vnc -display $DISPLAY " || true))
echo "Virtual display $DISPLAY, with a window manager."
echo "Connect a VNC viewer to 127.0.0.1:$port with the password $password"
echo "(from another machine, tunnel first: ssh -L $port:127.0.0.1:$port this-machine)."
echo "Close the window, or press Ctrl+C here, to stop."
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$workdir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
# In the background, so that Ctrl+C runs the clean-up at once.
"$exe" &
pids+=($!)
wait "$!"
