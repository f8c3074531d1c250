#!/usr/bin/env bash
# `make run` builds the programs it starts and what they link, and nothing else: a newcomer's
# first `make run` opens the window without waiting for the tests and benchmarks to build.
#   make-run-builds-the-programs.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2

# The build line of `make run`, as make would run it (-n runs nothing).
build_line=$(make --no-print-directory -n -C "$source_dir" run |
  grep -E '^cmake --build ' || true)
if [[ -z "$build_line" ]]; then
  echo "FAIL: make -n run shows no 'cmake --build' line" >&2
  exit 1
fi
targets=()
if [[ "$build_line" == *" --target "* ]]; then
  read -r -a targets <<< "${build_line##* --target }"
fi

commands=$(ninja -C "$build_dir" -t commands "${targets[@]}")
# Paths inside the source tree, relative to it: a checkout whose own path holds "tests/"
# must not look like a test being built.
commands=${commands//"$source_dir"\//}
status=0
for program in vantrel-preferences vantrel-dock bescript; do
  if ! grep -q -E "(-o |/)bin/$program( |$)" <<< "$commands"; then
    echo "FAIL: make run does not build $program" >&2
    status=1
  fi
done
extra=$(grep -E '(^| )[^ ]*(tests|bench|fuzz)/[^ ]*\.(cpp|o)( |$)' <<< "$commands" |
  head -3 || true)
if [[ -n "$extra" ]]; then
  echo "FAIL: make run builds more than the programs, for example:" >&2
  echo "$extra" | cut -c1-200 >&2
  status=1
fi
[[ $status -eq 0 ]] && echo "make run builds ${#targets[@]} targets: ${targets[*]}"
exit $status
