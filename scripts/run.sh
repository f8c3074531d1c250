#!/usr/bin/env bash
# `make run`: the stand-in dock (unless a dock answers already) and the preferences window.
# Builds nothing; `make run` builds first (these three programs, RUN_PROGRAMS in the Makefile).
#
# With a display (DISPLAY set, BE_DISPLAY not "offscreen") the window opens there and the
# script returns when it is closed. Without one the window runs on the offscreen display for
# RUN_SECONDS seconds (default 5), its picture is written to BE_OFFSCREEN_SNAPSHOT (default
# build/prefs-window.png) after every redraw, and the script then closes it and says where
# the picture is. A dock this script started is stopped when the window closes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
dock_signature=application/x-vnd.Be-TSKB
preferences_signature=application/x-vnd.Vantrel-Preferences

for program in vantrel-preferences vantrel-dock bescript; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "run.sh: $bin/$program is not built; run 'make run', which builds first." >&2
    exit 1
  fi
done

dock_answers() {
  "$bin/bescript" --timeout 1 "$dock_signature" count tabs of Window Dock >/dev/null 2>&1
}

offscreen=0
if [[ "${BE_DISPLAY:-}" == offscreen || ( -z "${DISPLAY:-}" && "${BE_DISPLAY:-}" != x11 ) ]]; then
  offscreen=1
  export BE_DISPLAY=offscreen
fi

dock_pid=""
stop_dock() {
  if [[ -n "$dock_pid" ]]; then
    kill "$dock_pid" 2>/dev/null || true
    wait "$dock_pid" 2>/dev/null || true
    dock_pid=""
  fi
}
trap stop_dock EXIT

if dock_answers; then
  echo "Using the dock that is already running."
else
  # On a display the dock shows itself at its edge; offscreen it is the invisible peer.
  "$bin/vantrel-dock" &
  dock_pid=$!
  for _ in $(seq 1 100); do
    dock_answers && break
    kill -0 "$dock_pid" 2>/dev/null || { echo "run.sh: the stand-in dock did not start." >&2; exit 1; }
    sleep 0.05
  done
  echo "Started the stand-in dock (process $dock_pid); it stops when the window closes."
fi
echo "Every change in the window goes to the dock; see it with, for example:"
echo "  $bin/bescript $dock_signature get DockLocation of Window Dock"

status=0
if [[ $offscreen -eq 0 ]]; then
  "$bin/vantrel-preferences" || status=$?
else
  snapshot=${BE_OFFSCREEN_SNAPSHOT:-$top/build/prefs-window.png}
  export BE_OFFSCREEN_SNAPSHOT="$snapshot"
  rm -f "$snapshot"
  seconds=${RUN_SECONDS:-5}
  echo "No display: the window runs on the offscreen display for $seconds seconds."
  "$bin/vantrel-preferences" &
  preferences_pid=$!
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$preferences_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$preferences_pid" 2>/dev/null; then
    "$bin/bescript" --timeout 2 "$preferences_signature" quit >/dev/null 2>&1 \
      || kill "$preferences_pid" 2>/dev/null || true
  fi
  wait "$preferences_pid" || status=$?
  if [[ $status -eq 0 ]]; then
    : # handed over to the preferences that run already; said below
  elif [[ -s "$snapshot" ]]; then
    echo "The window's picture is in $snapshot"
  else
    echo "run.sh: the window wrote no picture to $snapshot." >&2
  fi
fi

# The preferences end with status 42, however their window was closed; with 0 at once when
# they run already (they are single-launch), after bringing that window forward.
[[ $status -eq 0 ]] && echo "The preferences were open already; their window came forward."
[[ $status -eq 42 ]] && status=0
exit $status
