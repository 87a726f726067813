#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each one for SECONDS (default 60), as many at once as there are cores.
# A crash, a failed check, a leak, a time-out or a sanitizer report fails the command; the input
# that caused it is left in build-fuzz/artifacts/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# PINLOOM_FUZZ_BUILD (another build folder) and PINLOOM_FUZZ_CXXFLAGS (extra compiler flags, e.g.
# -mlong-double-64) build a variant beside the usual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(number_reading_fuzz bit_text_fuzz figure_format_fuzz programs_fuzz)
build=${PINLOOM_FUZZ_BUILD:-$root/build-fuzz}
jobs=$(nproc)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="${PINLOOM_FUZZ_CXXFLAGS:-}" \
  -DPINLOOM_FUZZ=ON -DPINLOOM_BUILD_UI=OFF -DPINLOOM_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"

# New inputs go to the first, scratch corpus; the committed seeds in fuzz/corpus stay as they are.
run_target() {
  local target=$1
  mkdir -p "$build/corpus/$target"
  local rc=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1 || rc=$?
  echo "$rc" >"$build/logs/$target.rc"
}

running=0
for target in "${targets[@]}"; do
  rm -f "$build/logs/$target.rc"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for target in "${targets[@]}"; do
  rc=$(cat "$build/logs/$target.rc" 2>/dev/null || echo missing)
  if [ "$rc" = 0 ]; then
    echo "fuzz $target: ${seconds} s, $(grep -Eo '#[0-9]+' "$build/logs/$target.log" | tail -1 | tr -d '#') runs, no failure"
  else
    echo "fuzz $target FAILED (exit $rc); its log:"
    tail -n 60 "$build/logs/$target.log"
    failed=1
  fi
done
exit "$failed"
