#!/usr/bin/env bash
# Runs a command with an Xvfb server beside it for the tests that need a real X display.
# The server is handed over as BE_TEST_X11_DISPLAY, not DISPLAY, so that every other test
# keeps the offscreen display it asks for.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
start_xvfb
if [[ -n "$XVFB_DISPLAY" ]]; then
  export BE_TEST_X11_DISPLAY="$XVFB_DISPLAY"
fi
unset DISPLAY
"$@"
