#!/usr/bin/env bash
# Installs what building and running need, builds the program without its tests and benchmarks
# (in build-run/, so that the test build in build/ keeps its tests) and opens its window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
pinloom_install_missing build
cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DPINLOOM_BUILD_BENCH=OFF
cmake --build "$root/build-run" --target pinloom
exec "$root/build-run/app/pinloom"
