#!/usr/bin/env bash
# clang-tidy over the project's own sources, with the checks in .clang-tidy, from the compile
# databases of the clang builds (build-san for the program, its tests, the assets tool and the
# benchmarks; build-fuzz for the fuzz targets), configuring either where it is missing; then
# clang-format --dry-run over every source. Any finding fails the command.
#   bash scripts/lint.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# Generated sources (moc, resources) stay out; the headers our sources include are checked
# through them (HeaderFilterRegex in .clang-tidy).
# Our folders are the ones .clang-tidy names for headers.
folders=$(sed -n "s|^HeaderFilterRegex: '/\(([^)]*)\)/.*|\1|p" "$root/.clang-tidy")
[ -n "$folders" ] || { echo "no folder list in .clang-tidy's HeaderFilterRegex" >&2; exit 1; }
own="^$root/($folders)/"

# The databases only need configuring, but moc's and the resource compiler's output must exist
# for the window's sources to parse, so the sanitizer build is brought up to date (the test
# command has just built it; alone, this builds it once).
if [ ! -f "$root/build-san/compile_commands.json" ]; then
  cmake -S "$root" -B "$root/build-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINLOOM_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DPINLOOM_SANITIZE=ON
fi
cmake --build "$root/build-san" -j "$jobs"
if [ ! -f "$root/build-fuzz/compile_commands.json" ]; then
  cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPINLOOM_FUZZ=ON -DPINLOOM_BUILD_UI=OFF -DPINLOOM_BUILD_BENCH=OFF
fi

failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
tidy() {
  local build=$1 files=$2
  # run-clang-tidy exits non-zero when clang-tidy does, and every finding is an error.
  if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "$files" >"$log" 2>&1; then
    sed -r 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(error|warning):' | sort -u || cat "$log"
    failed=1
  fi
}
tidy "$root/build-san" "$own"
tidy "$root/build-fuzz" "^$root/fuzz/"

cd "$root"
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
  echo "clang-format: the files above are off .clang-format (clang-format -i FILE mends them)"
  failed=1
fi
[ "$failed" = 0 ] && echo "lint: clang-tidy and clang-format found nothing"
exit "$failed"
