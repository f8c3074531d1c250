#!/usr/bin/env bash
# Runs a command with an Xvfb server beside it for the tests that need a real X display.
# The server is handed over as BE_TEST_X11_DISPLAY, not DISPLAY, so that every other test
# keeps the offscreen display it asks for.
#   scripts/with-display.sh [--window-manager] COMMAND...
# With --window-manager, openbox manages the server, as on a desktop.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
manager=0
if [[ "${1:-}" == "--window-manager" ]]; then
  manager=1
  shift
fi
start_xvfb
if [[ -n "$XVFB_DISPLAY" ]]; then
  [[ $manager -eq 1 ]] && start_window_manager "$XVFB_DISPLAY"
  export BE_TEST_X11_DISPLAY="$XVFB_DISPLAY"
fi
unset DISPLAY
"$@"
