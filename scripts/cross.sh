#!/usr/bin/env bash
# The core where long double is not the extended format, so that the figures come from the
# software type: built with -mlong-double-64 (long double is a plain double, as with MSVC) and
# run here, with the figure format fuzzed against its exact reference for SECONDS (default 20);
# then cross-built for aarch64 (a 128-bit long double) and run under qemu-aarch64-static. Only
# pinloom_core and the core tests are built, never the window.
#   bash scripts/cross.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
seconds=${1:-20}
jobs=$(nproc)
core_only=(-DPINLOOM_WERROR=ON -DPINLOOM_BUILD_UI=OFF -DPINLOOM_BUILD_BENCH=OFF)

# -mlong-double-64 changes what long double is for our code only; nothing of it crosses into a
# library (GoogleTest has no long double in its interface, and the core calls no long double
# function once the software type is chosen).
cmake -S "$root" -B "$root/build-ld64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-mlong-double-64 "${core_only[@]}"
cmake --build "$root/build-ld64" -j "$jobs"
ctest --test-dir "$root/build-ld64" --output-on-failure -j "$jobs"
PINLOOM_FUZZ_BUILD="$root/build-fuzz-ld64" PINLOOM_FUZZ_CXXFLAGS=-mlong-double-64 \
  bash "$root/scripts/fuzz.sh" "$seconds" figure_format_fuzz

# GoogleTest is compiled from Debian's sources with the cross compiler; ctest runs every test
# through qemu (the toolchain file names it as the emulator).
cmake -S "$root" -B "$root/build-aarch64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --toolchain "$root/cmake/aarch64-linux-gnu.cmake" -DPINLOOM_GTEST_SOURCE_DIR=/usr/src/googletest \
  "${core_only[@]}"
cmake --build "$root/build-aarch64" -j "$jobs"
GCONV_PATH=$(pinloom_arm64_gconv "$root/build-aarch64/arm64-libc") \
  ctest --test-dir "$root/build-aarch64" --output-on-failure -j "$jobs"
