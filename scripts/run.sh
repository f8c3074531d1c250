#!/usr/bin/env bash
# Starts the stand-in dock (unless one is running) and the preferences window.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
if [[ -x "$bin/vantrel-preferences" ]]; then
  exec "$bin/vantrel-preferences"
fi
echo "The preferences app is not built yet; the kits and tests are (make check)."
