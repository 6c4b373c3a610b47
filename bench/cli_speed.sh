#!/usr/bin/env bash
# Times qv-protocol as a user runs it, in fresh processes: All Combinations generated on a line of
# 64 electrodes with blocks and without, and a Protocol file of two million Rx pairs over it. Needs
# a Release build in build/ (./scripts/build.sh). Each command runs RUNS times (default 5) and
# prints its wall, user and system seconds; set TIMER to use another timer, e.g.
# TIMER="/usr/bin/time -f %e,%U,%S,%MKB" for the peak memory as well.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
./build/bench/make_cli_files "$folder"
runs=${RUNS:-5}
TIMEFORMAT="wall %R s, user %U s, system %S s"
time_it() {
  echo "== qv-protocol $*"
  for ((run = 0; run < runs; ++run)); do
    if [[ -n "${TIMER:-}" ]]; then
      read -r -a timer <<< "$TIMER"
      "${timer[@]}" ./build/qv-protocol "$@" >/dev/null
    else
      time ./build/qv-protocol "$@" >/dev/null
    fi
  done
}
time_it generate "$folder/line64.xml" --array "All Combinations" --blocks -o "$folder/all.xml"
time_it generate "$folder/line64.xml" --array "All Combinations" -o "$folder/every.xml"
time_it stats "$folder/large.xml" --channels 12
time_it stats "$folder/large.xml"
time_it export "$folder/large.xml" -o "$folder/large.dat"
