#!/usr/bin/env bash
# Installs what is missing, builds Release in build-bench/ and runs every benchmark in bench/,
# then measures the peak resident memory of the running program, under Xvfb and on the
# offscreen platform, and its whole start under Xvfb against a bare Qt program of the same
# widgets. Arguments go to each benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/main_window.sh"
pinloom_install_missing build test
build="$root/build-bench"
# The programs started below get a runtime folder of their own, as a session would give them.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINLOOM_WERROR=ON \
  -DPINLOOM_BUILD_UI=ON -DPINLOOM_BUILD_BENCH=ON
benches=()
for src in "$root"/bench/*_bench.cpp; do benches+=("$(basename "$src" .cpp)"); done
# Only the program and the benchmarks: the tests are built and run by scripts/test.sh.
cmake --build "$build" -j "$(nproc)" --target pinloom "${benches[@]}" describe_window plain_window \
  start_timer

for bench in "${benches[@]}"; do
  echo "== $bench"
  "$build/bench/$bench" "$@"
done

# Starts the program, waits for its window (on X), lets it run for a second and prints its
# peak resident set size (VmHWM) in kB.
peak_memory() {
  "$1" &
  local pid=$!
  [ "${QT_QPA_PLATFORM:-}" = offscreen ] || pinloom_main_window >/dev/null || true
  sleep 1
  awk '/^VmHWM/ {print $2}' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

exe="$build/app/pinloom"
functions=$(declare -f pinloom_wait_for pinloom_window_named pinloom_main_window peak_memory)
xcb=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$functions; peak_memory \"\$1\"" _ "$exe" 2>/dev/null)
offscreen=$(QT_QPA_PLATFORM=offscreen peak_memory "$exe" 2>/dev/null)
echo "== peak resident memory of $exe (target: at most 35 MiB)"
for run in "Xvfb (xcb):$xcb" "offscreen:$offscreen"; do
  awk -v name="${run%%:*}" -v kb="${run##*:}" \
    'BEGIN { printf "%-12s %6.1f MiB (%d kB VmHWM)%s\n", name, kb / 1024, kb, kb <= 35 * 1024 ? "" : "  OVER TARGET" }'
done

# The whole start, spawn to the first Expose of the window, 20 times each, alternating with the
# bare plain_window of the same widgets (described from the real window first).
echo "== whole start under Xvfb (target: within 1.15x the bare Qt program)"
QT_QPA_PLATFORM=offscreen "$build/bench/describe_window" "$build/window.description"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bench/start_timer" 20 "$exe" -- "$build/bench/plain_window" "$build/window.description"
