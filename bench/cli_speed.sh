#!/usr/bin/env bash
# Times qv-protocol as a user runs it, in fresh processes: All Combinations generated with blocks
# on a line of 64 electrodes, and a Protocol file of two million Rx pairs over it. Needs a Release
# build in build/ (./scripts/build.sh) and farm-bench (or any timer: set TIMER, e.g.
# TIMER="/usr/bin/time -f %e").
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
./build/bench/make_cli_files "$folder"
read -r -a timer <<< "${TIMER:-farm-bench -n 5 --timeout 300 --}"
time_it() {
  echo "== qv-protocol $*"
  "${timer[@]}" ./build/qv-protocol "$@"
}
time_it generate "$folder/line64.xml" --array "All Combinations" --blocks -o "$folder/all.xml"
time_it stats "$folder/large.xml" --channels 12
time_it stats "$folder/large.xml"
time_it export "$folder/large.xml" -o "$folder/large.dat"
