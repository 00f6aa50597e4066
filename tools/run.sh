#!/usr/bin/env bash
# Starts the program. Without a display it runs on a virtual one (Xvfb) that
# is served over VNC on the loopback address only, with a one-time password.
set -euo pipefail
exe=$1

if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  exec "$exe"
fi

echo "No display found: starting the program on a virtual display, served over VNC on 127.0.0.1 only."
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
workdir=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$workdir"; }
trap cleanup EXIT INT TERM

Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done

password=$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
x11vnc -storepasswd "$password" "$workdir/passwd" >/dev/null 2>&1
port=$(x11vnc -display ":$n" -localhost -rfbauth "$workdir/passwd" -forever -shared -bg \
         -o "$workdir/x11vnc.log" 2>/dev/null | sed -n 's/^PORT=//p')
pids+=($(pgrep -f "x11vnc -display :$n " || true))
echo "Connect a VNC viewer to 127.0.0.1:$port with the password $password"
echo "(from another machine, tunnel first: ssh -L $port:127.0.0.1:$port this-machine)."
echo "Close the window, or press Ctrl+C here, to stop."
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$workdir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
# In the background, so that Ctrl+C runs the clean-up at once.
DISPLAY=":$n" "$exe" &
pids+=($!)
wait "$!"
