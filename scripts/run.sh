#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
pinloom_install_missing
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target pinloom
exec "$root/build/app/pinloom"
