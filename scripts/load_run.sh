#!/usr/bin/env bash
# The flake check: runs tests of build/ many times under load and counts each one's failures.
#   bash scripts/load_run.sh RUNS REGEX...
# The load: the whole suite in a loop in build-load/suite1 (ctest -j PINLOOM_LOAD_TEST_JOBS, the
# cores by default; PINLOOM_LOAD_SUITES such loops side by side, each in a build of its own, 1 by
# default) and a build of build-load/rebuild from clean in a loop (ninja -j
# PINLOOM_LOAD_BUILD_JOBS, half the cores). Each REGEX (a CTest -R pattern) is a chain: its tests
# run RUNS times one after the other, the chains side by side. PINLOOM_LOAD_CPUS (a taskset list,
# such as 0-3) runs all of it on those cores only. PINLOOM_LOAD_BUSY_TMP=1 gives the tests and the
# suite loops a temporary folder (build-load/tmp, their TMPDIR) of 3,000 entries where 200 more
# come and go, as in /tmp on a busy machine. Results: build-load/report/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${PINLOOM_LOAD_CPUS:-}" ] && [ -z "${PINLOOM_LOAD_PINNED:-}" ]; then
  PINLOOM_LOAD_PINNED=1 exec taskset -c "$PINLOOM_LOAD_CPUS" bash "$0" "$@"
fi
[ $# -ge 2 ] || { echo "usage: bash scripts/load_run.sh RUNS REGEX..." >&2; exit 2; }
runs=$1
shift
cores=$(nproc)
test_jobs=${PINLOOM_LOAD_TEST_JOBS:-$cores}
build_jobs=${PINLOOM_LOAD_BUILD_JOBS:-$((cores / 2))}
out=$root/build-load
suites=${PINLOOM_LOAD_SUITES:-1}
rebuild=$out/rebuild
mkdir -p "$out"
rm -rf "$out/report" && mkdir "$out/report"
configure() {
  cmake -S "$root" -B "$1" -G Ninja -DPINLOOM_WERROR=ON -DBUILD_TESTING=ON >"$out/report/cmake.log"
}
configure "$root/build"
cmake --build "$root/build" -j "$cores" >"$out/report/build.log"
for copy in $(seq "$suites"); do
  configure "$out/suite$copy"
  cmake --build "$out/suite$copy" -j "$cores" >"$out/report/suite-build.log"
done
configure "$rebuild"

loads=()
if [ -n "${PINLOOM_LOAD_BUSY_TMP:-}" ]; then
  rm -rf "$out/tmp"
  mkdir -p "$out/tmp"
  (cd "$out/tmp" && mkdir $(seq -f 'entry.%g' 3000))
  export TMPDIR=$out/tmp
fi
stop_loads() {
  local group
  for group in "${loads[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_loads EXIT
# Each load runs in a process group of its own, so that stopping it ends what it started.
for copy in $(seq "$suites"); do
  # shellcheck disable=SC2016 # expanded by the inner shell
  setsid bash -c 'while :; do
      ctest --test-dir "$1" -j "$2" --output-on-failure >>"$3" 2>&1; echo "== rc $?" >>"$3"
    done' _ "$out/suite$copy" "$test_jobs" "$out/report/suite-loop$copy.log" &
  loads+=($!)
done
# shellcheck disable=SC2016 # expanded by the inner shell
setsid bash -c 'while :; do ninja -C "$1" clean >/dev/null; ninja -C "$1" -j "$2" >/dev/null 2>&1; done' \
  _ "$rebuild" "$build_jobs" &
loads+=($!)
# shellcheck disable=SC2016 # expanded by the inner shell
setsid bash -c 'while :; do echo "$(date +%T) $(cut -d" " -f1-3 /proc/loadavg)"; sleep 30; done' \
  >"$out/report/loadavg.log" &
loads+=($!)
if [ -n "${PINLOOM_LOAD_BUSY_TMP:-}" ]; then
  # shellcheck disable=SC2016 # expanded by the inner shell
  setsid bash -c 'cd "$1" && while :; do mkdir $(seq -f "churn.%g" 200); rmdir churn.*; done' \
    _ "$TMPDIR" &
  loads+=($!)
fi
# Let the loads get going before the first run.
sleep 20

chain() {  # chain INDEX REGEX
  local run log
  for run in $(seq "$runs"); do
    log=$out/report/chain$1-run$run.log
    ctest --test-dir "$root/build" -R "$2" --output-on-failure >"$log" 2>&1 || true
    grep -E 'Test +#[0-9]+: ' "$log" |
      sed -E 's/^.*Test +#[0-9]+: ([^ ]+) .*(Passed|\*\*\*Failed|Timeout|Not Run|Exception).*$/\1 \2/' |
      sed "s/\$/ run$run chain$1/" >>"$out/report/results"
    # Only the logs of failed runs are kept.
    grep -qE '(\*\*\*Failed|Timeout|Exception|Not Run)' "$log" || rm -f "$log"
  done
}
pids=()
index=0
for regex in "$@"; do
  index=$((index + 1))
  chain "$index" "$regex" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

echo "runs per test: $runs; load: ctest -j $test_jobs of the whole suite in a loop ($suites side by side)," \
  "ninja -j $build_jobs rebuilding $rebuild in a loop${PINLOOM_LOAD_BUSY_TMP:+, a busy TMPDIR};" \
  "$cores cores${PINLOOM_LOAD_CPUS:+ ($PINLOOM_LOAD_CPUS)}"
echo "load average (1, 5, 15 min) during the run:"
sed -n '1p;$p' "$out/report/loadavg.log"
echo "suite loops completed: $(cat "$out"/report/suite-loop*.log | grep -c '^== rc' || true)," \
  "of which failed: $(cat "$out"/report/suite-loop*.log | grep -c '^== rc [1-9]' || true)"
awk '{ total[$1]++; if ($2 != "Passed") failed[$1]++ }
  END { for (t in total) printf "%s: %d runs, %d failed\n", t, total[t], failed[t] }' \
  "$out/report/results" | sort
