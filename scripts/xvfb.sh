# Sourced by the scripts that need an X server for tests or benchmarks.
# start_xvfb: starts Xvfb (-noreset) on a free display number and sets XVFB_DISPLAY;
# the server is stopped when the calling shell exits. Does nothing when Xvfb is missing.
start_xvfb() {
  XVFB_DISPLAY=""
  command -v Xvfb >/dev/null 2>&1 || return 0
  local number
  for number in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 1280x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    local tries
    for tries in $(seq 1 100); do
      [[ -e /tmp/.X11-unix/X$number ]] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    if [[ -e /tmp/.X11-unix/X$number ]]; then
      XVFB_DISPLAY=":$number"
      trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
      return 0
    fi
  done
}

# start_window_manager DISPLAY: starts openbox on the display and waits until it manages
# it; does nothing when openbox is missing. The manager is stopped when the shell exits.
start_window_manager() {
  local display=$1
  command -v openbox >/dev/null 2>&1 || return 0
  DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  trap 'kill $WM_PID 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true' EXIT
  local tries
  for tries in $(seq 1 100); do
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
      return 0
    kill -0 "$WM_PID" 2>/dev/null || return 0
    sleep 0.05
  done
}
