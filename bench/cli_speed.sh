#!/usr/bin/env bash
# Times qv-protocol as a user runs it, in fresh processes, on a Protocol file of two million Rx
# pairs over 64 electrodes. Needs a Release build in build/ (./scripts/build.sh) and farm-bench
# (or any timer: set TIMER, e.g. TIMER="/usr/bin/time -f %e").
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
./build/bench/make_cli_files "$folder"
timer=${TIMER:-farm-bench -n 5 --timeout 300 --}
for command in "stats $folder/large.xml --channels 12" \
               "stats $folder/large.xml" \
               "export $folder/large.xml -o $folder/large.dat"; do
  echo "== qv-protocol $command"
  # shellcheck disable=SC2086
  $timer ./build/qv-protocol $command
done
