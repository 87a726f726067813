#!/usr/bin/env bash
# Photographs the real window under Xvfb for the README: starts the program (default: the one
# in build/, built if needed), waits for its window, grabs the screen and crops it to the
# window. Usage: scripts/screenshot.sh [PROGRAM [OUT.png]]; OUT defaults to docs/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/main_window.sh"
pinloom_install_missing build test
program=${1:-$root/build/app/pinloom}
shot=${2:-$root/docs/screenshot.png}
if [ $# -eq 0 ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" --target pinloom >/dev/null
fi
mkdir -p "$(dirname "$shot")"
shot=$(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"

photograph() {
  "$1" &
  local pid=$! window
  window=$(pinloom_main_window) || true
  [ -n "$window" ] || { kill "$pid"; echo "no window named Pinloom" >&2; return 1; }
  sleep 1  # let the first frame be painted
  local x y w h
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  # No date or time chunks, so the same window gives the same file.
  import -window root -crop "${w}x${h}+${x}+${y}" +repage -strip \
    -define png:exclude-chunks=date,time "$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

functions=$(declare -f pinloom_wait_for pinloom_window_named pinloom_main_window photograph)
HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$functions; photograph \"\$1\" \"\$2\"" _ "$program" "$shot"
echo "$shot"
