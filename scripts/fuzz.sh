#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (BUILD/fuzz/fuzz_*) for a bounded time each,
# starting from its seed corpus under fuzz/corpus/<target>/.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
for program in "$build"/fuzz/fuzz_*; do
  name=$(basename "$program")
  seeds="$top/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  echo "== $name for ${seconds}s"
  "$program" -max_total_time="$seconds" -print_final_stats=1 "$work" ${seeds:+"$seeds"} 2>&1 | tail -n 15
  rm -rf "$work"
done
