# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need an X display of their own (the headless
# run, the start-up benchmark, the package test):
#   start_virtual_display WORKDIR   starts Xvfb on a free display, 1280 x 800,
#                                   and exports DISPLAY once it answers
#   start_window_manager WORKDIR    starts openbox on it, so that windows get
#                                   title bars, can be moved and closed
#   stop_virtual_display            stops what the above started
# The caller owns WORKDIR and calls stop_virtual_display from its own trap.

virtual_display_pids=()

start_virtual_display() {
  local workdir=$1
  # Xvfb chooses a free display number itself and writes it out once it
  # listens, so that two callers never race for the same one.
  # -noreset: a server that resets when its last client leaves refuses the
  # next one for a moment.
  Xvfb -displayfd 1 -screen 0 ${VIRTUAL_SCREEN:-1280x800x24} -nolisten tcp -noreset >"$workdir/display" 2>"$workdir/xvfb.log" &
  virtual_display_pids+=($!)
  local n=""
  for _ in $(seq 200); do
    n=$(cat "$workdir/display" 2>/dev/null || true)
    [ -n "$n" ] && break
    sleep 0.05
  done
  if [ -z "$n" ]; then
    echo "Xvfb did not start: $(cat "$workdir/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$n"
  # Ready once a client can connect.
  for _ in $(seq 200); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY accepts no connection" >&2
  return 1
}

start_window_manager() {
  local workdir=$1
  openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  virtual_display_pids+=($!)
  # Ready once it names itself on the root window.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start: $(cat "$workdir/openbox.log")" >&2
  return 1
}

stop_virtual_display() {
  [ ${#virtual_display_pids[@]} -eq 0 ] && return 0
  kill "${virtual_display_pids[@]}" 2>/dev/null || true
  wait "${virtual_display_pids[@]}" 2>/dev/null || true
  virtual_display_pids=()
}
