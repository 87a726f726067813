#!/usr/bin/env bash
# The browser build: installs what is missing, builds libjpeg-turbo and qtbase from Debian's
# source packages once for wasm32 with Debian's emscripten, into a cache outside the checkout
# (keyed by the Qt and emscripten versions, built under a lock, so that two runs at once both
# pass and an interrupted build is done again), then
#   build: build-wasm/: the program and its page (build-wasm/page/, the folder to serve), the
#          core tests and the page's test program;
#   test:  build, then the GBK table's check and CTest there: the core tests under node, the
#          page in headless Chromium from 127.0.0.1 (tests/wasm/page_test.mjs);
#   bench: the bare Qt window and the browser probe of bench/wasm/ in build-wasm-bench/, with
#          and without ASYNCIFY, and the page with the program linked three ways, loaded in headless Chromium from 127.0.0.1 by
#          bench/wasm/measure.mjs (sizes, first frame, heap; a download, message boxes by exec()
#          and by open(), Chinese in a CJK face cut down by scripts/font_subset.py).
#   bash scripts/wasm.sh               # deps, test and bench
#   bash scripts/wasm.sh deps|build|test|bench
# PINLOOM_JOBS sets the build jobs (default: nproc); PINLOOM_WASM_CACHE moves the cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
# Debian's npm only where there is no npm: a nodejs from elsewhere than Debian brings its own,
# and Debian's npm conflicts with it.
command -v npm >/dev/null || PINLOOM_WASM_PACKAGES+=(npm)
pinloom_install_missing build test wasm
jobs=${PINLOOM_JOBS:-$(nproc)}
mode=${1:-all}
toolchain=$root/cmake/wasm32-emscripten.cmake

qt_version=$(dpkg-query -W -f '${Version}' qt6-base-dev)
em_version=$(dpkg-query -W -f '${Version}' emscripten)
key=qt-${qt_version//[:+~]/_}-emscripten-${em_version//[:+~]/_}
cache=$(pinloom_cache_folder pinloom-wasm "${PINLOOM_WASM_CACHE:-}")/$key
jpeg_prefix=$cache/libjpeg
qt_prefix=$cache/qt
boost=$cache/boost
emsdk=$cache/emsdk

# Debian's node does not look in Debian's own module folder (emcc's optimiser needs acorn there).
export NODE_PATH=/usr/share/nodejs
# Qt asks $EMSDK which emscripten it builds with: a stand-in folder whose emcc is Debian's.
export EMSDK=$emsdk

pinloom_make_emsdk() {
  [ -x "$emsdk/upstream/emscripten/emcc" ] && return 0
  rm -rf "$emsdk.new"
  mkdir -p "$emsdk.new/upstream/emscripten"
  # Qt reads the folder's root from this line alone.
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk.new/.emscripten"
  ln -s /usr/bin/emcc "$emsdk.new/upstream/emscripten/emcc"
  ln -s /usr/share/emscripten/cmake "$emsdk.new/upstream/emscripten/cmake"
  rm -rf "$emsdk"
  mv "$emsdk.new" "$emsdk"
}

pinloom_build_jpeg() {
  [ -f "$jpeg_prefix/.done" ] && return 0
  local src
  src=$(find "$cache/apt/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  rm -rf "$cache/build-jpeg" "$jpeg_prefix"
  cmake -S "$src" -B "$cache/build-jpeg" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  cmake --build "$cache/build-jpeg" -j "$jobs"
  cmake --install "$cache/build-jpeg"
  grep -qx '#define SIZEOF_SIZE_T  *4' "$cache/build-jpeg/jconfigint.h" || {
    echo "libjpeg-turbo for wasm32 was configured with a wrong size_t" >&2
    exit 1
  }
  pinloom_source_licences "$src" "$jpeg_prefix/licences"
  rm -rf "$cache/build-jpeg"
  touch "$jpeg_prefix/.done"
}

# Static and single-threaded (as Qt for WebAssembly is by default): Core, Gui and Widgets, with
# the bundled zlib, libpng, freetype, harfbuzz and pcre, the libjpeg above (the one libjpeg of
# the program, which decodes its picture with it), and WebGL, which the wasm platform draws with.
pinloom_build_qt() {
  [ -f "$qt_prefix/.done" ] && return 0
  local src start
  src=$(find "$cache/apt/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  rm -rf "$cache/build-qt" "$qt_prefix"
  mkdir -p "$cache/build-qt"
  start=$(date +%s)
  (cd "$cache/build-qt" && "$src/configure" -prefix "$qt_prefix" -release -static \
    -xplatform wasm-emscripten -qt-host-path /usr -nomake examples -nomake tests \
    -no-feature-thread -no-dbus -no-icu -no-feature-network -no-feature-sql \
    -no-feature-concurrent -no-feature-xml -no-feature-printsupport -no-feature-testlib \
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
    -system-libjpeg -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_FIND_ROOT_PATH="$jpeg_prefix" -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" \
    -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a")
  local configured
  configured=$(date +%s)
  cmake --build "$cache/build-qt" -j "$jobs"
  cmake --install "$cache/build-qt"
  echo "Qt for wasm32: configure $((configured - start)) s, build and install" \
    "$(($(date +%s) - configured)) s at $jobs jobs" | tee "$qt_prefix/build-time.txt"
  pinloom_source_licences "$src" "$qt_prefix/licences"
  rm -rf "$cache/build-qt"
  touch "$qt_prefix/.done"
}

pinloom_wasm_deps() {
  pinloom_lock_cache "$cache"
  pinloom_make_emsdk
  pinloom_build_sources "$cache" "$qt_prefix" "$jpeg_prefix"
  # Boost is header-only: the build machine's headers, through a folder that holds nothing else.
  [ -e "$boost/boost" ] || { mkdir -p "$boost" && ln -sfn /usr/include/boost "$boost/boost"; }
  exec 7>&-
}

pinloom_wasm_deps
if [ "$mode" = deps ]; then
  echo "Qt for wasm32: $qt_prefix"
  exit 0
fi

# The program, its page, the core tests and the page's test against the cached Qt, through Qt's
# own toolchain file (as qt-cmake uses it), which loads ours after its own settings:
# build-wasm/page/ is the folder to serve.
pinloom_wasm_build() {
  local build=$root/build-wasm variants=${1:-OFF}
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINLOOM_WERROR=ON \
    -DPINLOOM_PAGE_VARIANTS="$variants" \
    --toolchain "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$jpeg_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPINLOOM_GTEST_SOURCE_DIR=/usr/src/googletest -Dgtest_disable_pthreads=ON \
    -DPINLOOM_BOOST_HEADERS="$boost" \
    -DPINLOOM_PAGE_LICENCES="$qt_prefix/licences;$jpeg_prefix/licences" \
    "$PINLOOM_QT_IMPORT_PLUGINS"
  cmake --build "$build" -j "$jobs"
}

# The GBK table, the core tests under node (the toolchain's emulator) and the page in Chromium.
pinloom_wasm_test() {
  local build=$root/build-wasm
  python3 "$root/scripts/make_gbk_table.py" --check
  # Playwright (playwright-core only: it drives the machine's Chromium, and downloads none).
  (cd "$build/tests/wasm" && npm ci --no-audit --no-fund --loglevel=error)
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

# Qt's Chinese texts, and the contexts of those a page of the program can show: message boxes
# and their buttons, the context menus of fields, the message window and its scroll bar.
qt_texts=/usr/share/qt6/translations/qtbase_zh_CN.qm
qt_contexts=QMessageBox,QDialogButtonBox,QPlatformTheme,QLineEdit,QWidgetTextControl,QScrollBar

# The bare window and the browser probe against the cached Qt, then measured in Chromium.
pinloom_wasm_bench() {
  local build=$root/build-wasm-bench
  # The CJK face cut down to what the program's sources show and Qt's dialogs say.
  local sources
  mkdir -p "$build"
  mapfile -t sources < <(cd "$root" && git ls-files '*.cpp' '*.h' ':!tests/*' ':!fuzz/*')
  (cd "$root" && python3 scripts/font_subset.py "$build/cjk.ttf" \
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc#0" --check tests/golden/default.src@gbk \
    --check tests/golden/default.c@gbk --qm "$qt_texts:$qt_contexts" "${sources[@]}")
  # Qt's own toolchain file (as qt-cmake uses it), which loads ours after its own settings.
  cmake -S "$root/bench/wasm" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPINLOOM_PROBE_FONT="$build/cjk.ttf" -DPINLOOM_PROBE_QM="$qt_texts" \
    --toolchain "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$jpeg_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "$PINLOOM_QT_IMPORT_PLUGINS"
  cmake --build "$build" -j "$jobs"
  # Playwright (playwright-core only: it drives the machine's Chromium, and downloads none).
  (cd "$root/bench/wasm" && npm ci --no-audit --no-fund --loglevel=error)
  # The program itself, as the page and the other two ways it can be linked (web/CMakeLists.txt).
  pinloom_wasm_build ON
  node "$root/bench/wasm/measure.mjs" "$build" "$build/measure" "${PINLOOM_WASM_RUNS:-5}" \
    "$root/build-wasm/page" "$root/build-wasm/variants"
}

case $mode in
  build) pinloom_wasm_build ;;
  test) pinloom_wasm_build && pinloom_wasm_test ;;
  bench) pinloom_wasm_bench ;;
  all) pinloom_wasm_build && pinloom_wasm_test && pinloom_wasm_bench ;;
  *) echo "usage: bash scripts/wasm.sh [deps|build|test|bench]" >&2; exit 2 ;;
esac
