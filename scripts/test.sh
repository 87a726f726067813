#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the same suite once more
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer, clang-tidy and clang-format,
# each fuzz target briefly; then the core with the software extended type (here and on aarch64
# under qemu), the Windows build under Wine (scripts/windows.sh), the browser build in Chromium
# (scripts/wasm.sh), the .deb with its checks (scripts/package.sh), and last Debian 13: the suite
# in a trixie chroot and the .deb installed there (scripts/debian13.sh).
#   bash scripts/test.sh            # everything
#   bash scripts/test.sh --quick    # the build in build/ and its core and window tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=
case ${1:-} in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
source "$root/scripts/deps.sh"
pinloom_install_missing build test
jobs=$(nproc)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINLOOM_WERROR=ON \
  -DBUILD_TESTING=ON -DPINLOOM_BUILD_BENCH=ON
cmake --build "$root/build" -j "$jobs"
if [ -n "$quick" ]; then
  # The tests that start a real program (X servers, window managers, Wayland, the screen reader)
  # carry the label "real".
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE real
  exit 0
fi
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# Sanitizer build with clang, so that every change compiles warning-free with both compilers
# (Debug: the quickest to compile): any report aborts the process and so fails its test. Leaks
# are suppressed only where the whole stack lies in a system library.
cmake -S "$root" -B "$root/build-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINLOOM_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DPINLOOM_SANITIZE=ON
(
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  cmake --build "$root/build-san" -j "$jobs"
  ctest --test-dir "$root/build-san" --output-on-failure -j "$jobs"
)

# clang-tidy over our sources from the clang build's compile database, and clang-format.
bash "$root/scripts/lint.sh"

# Every fuzz target for 20 seconds; a crash or a failed check fails the run.
bash "$root/scripts/fuzz.sh" 20

# The core where long double is not the extended format: -mlong-double-64 here, and aarch64.
bash "$root/scripts/cross.sh" 20

# Windows: the cross-built program and its tests under Wine, the installer and the zip, and the
# installed program in Xvfb (the first run builds Qt for Windows into a cache).
bash "$root/scripts/windows.sh"

# The browser: the GBK table, the core tests under node and the page in headless Chromium (the
# first run builds Qt for wasm32 into a cache).
bash "$root/scripts/wasm.sh" test

# The .deb, built twice and checked by the distribution's validators; the installed program
# opens its window.
bash "$root/scripts/package.sh"

# Debian 13: the whole suite built with GCC and clang in a trixie chroot, the package's build
# there, and the package just built installed in a clean one with its Depends only.
bash "$root/scripts/debian13.sh" "$root"/build-package/a/pinloom_*.deb
