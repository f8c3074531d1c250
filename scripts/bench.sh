#!/usr/bin/env bash
# Runs every benchmark program of a build (BUILD/bench/bench_*) and prints its figures.
# Benchmarks that need an X server find one in BE_BENCH_X11_DISPLAY.
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/xvfb.sh"
start_xvfb
[[ -n "$XVFB_DISPLAY" ]] && export BE_BENCH_X11_DISPLAY="$XVFB_DISPLAY"
shopt -s nullglob
found=0
for program in "$build"/bench/bench_*; do
  [[ -x "$program" ]] || continue
  found=1
  echo "== $(basename "$program")"
  "$program"
done
[[ $found -eq 1 ]] || echo "no benchmarks built"
