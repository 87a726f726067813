#!/usr/bin/env bash
# The Windows x86-64 build: installs what is missing, cross-builds libjpeg-turbo and qtbase from
# Debian's source packages once into a cache outside the checkout (keyed by the Qt and compiler
# versions), builds Pinloom and its tests with MinGW-w64, runs them under Wine, and makes the
# installer and the portable zip (build-win/pinloom-<version>-win64.exe and .zip), then installs
# and drives the installed program under Wine in Xvfb (tests/windows/wine_session.sh).
#   bash scripts/windows.sh            # everything
#   bash scripts/windows.sh deps       # only the cached libjpeg and Qt
# PINLOOM_JOBS sets the build jobs (default: nproc).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
pinloom_install_missing build test windows
jobs=${PINLOOM_JOBS:-$(nproc)}
toolchain=$root/cmake/x86_64-w64-mingw32.cmake

qt_version=$(dpkg-query -W -f '${Version}' qt6-base-dev)
gcc_version=$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)
key=qt-${qt_version//[:+~]/_}-mingw-${gcc_version//[:+~]/_}
cache=$(pinloom_cache_folder pinloom-windows "${PINLOOM_WINDOWS_CACHE:-}")/$key
jpeg_prefix=$cache/libjpeg
qt_prefix=$cache/qt

pinloom_build_jpeg() {
  [ -f "$jpeg_prefix/.done" ] && return 0
  local src
  src=$(find "$cache/apt/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  rm -rf "$cache/build-jpeg" "$jpeg_prefix"
  cmake -S "$src" -B "$cache/build-jpeg" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  cmake --build "$cache/build-jpeg" -j "$jobs"
  cmake --install "$cache/build-jpeg"
  pinloom_source_licences "$src" "$jpeg_prefix/licences"
  touch "$jpeg_prefix/.done"
}

pinloom_build_qt() {
  [ -f "$qt_prefix/.done" ] && return 0
  local src
  src=$(find "$cache/apt/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  rm -rf "$cache/build-qt" "$qt_prefix"
  mkdir -p "$cache/build-qt"
  # Debian's tarball drops wintab (so no tablet events); direct2d stays, but without the 1.1
  # variant; the bundled freetype is what builds the offscreen plugin.
  (cd "$cache/build-qt" && "$src/configure" -prefix "$qt_prefix" -release -shared \
    -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests \
    -no-dbus -no-opengl -no-icu -no-feature-network -no-feature-sql -no-feature-concurrent \
    -no-feature-xml -no-feature-printsupport -no-feature-tabletevent -no-feature-direct2d1_1 \
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
    -system-libjpeg -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_FIND_ROOT_PATH="$jpeg_prefix" -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" \
    -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a")
  cmake --build "$cache/build-qt" -j "$jobs"
  cmake --install "$cache/build-qt"
  pinloom_source_licences "$src" "$qt_prefix/licences"
  rm -rf "$cache/build-qt"
  touch "$qt_prefix/.done"
}

pinloom_lock_cache "$cache"
pinloom_build_sources "$cache" "$qt_prefix" "$jpeg_prefix"
# Qt's Chinese texts from Debian's qt6-translations-l10n, where the Windows Qt looks for them;
# put in place by a rename, so that a build reading the old file keeps reading it whole.
qm=/usr/share/qt6/translations/qtbase_zh_CN.qm
if ! cmp -s "$qm" "$qt_prefix/translations/qtbase_zh_CN.qm"; then
  mkdir -p "$qt_prefix/translations"
  cp "$qm" "$qt_prefix/translations/qtbase_zh_CN.qm.new"
  mv "$qt_prefix/translations/qtbase_zh_CN.qm.new" "$qt_prefix/translations/qtbase_zh_CN.qm"
fi
# Boost is header-only: the build machine's headers, through a folder that holds nothing else.
boost=$cache/boost
[ -e "$boost/boost" ] || { mkdir -p "$boost" && ln -sfn /usr/include/boost "$boost/boost"; }
licences=$cache/licences
if [ ! -d "$licences" ]; then
  rm -rf "$licences.new"
  mkdir -p "$licences.new"
  cp "$qt_prefix"/licences/* "$jpeg_prefix"/licences/* "$licences.new/"
  mv "$licences.new" "$licences"
fi
exec 7>&-
if [ "${1:-}" = deps ]; then
  echo "Qt for Windows: $qt_prefix"
  exit 0
fi

build=$root/build-win
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release --toolchain "$toolchain"
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$jpeg_prefix;$boost"
  -DCMAKE_PREFIX_PATH="$qt_prefix;$jpeg_prefix"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DPINLOOM_BOOST_HEADERS="$boost" -DPINLOOM_GTEST_SOURCE_DIR=/usr/src/googletest
  -DPINLOOM_WINDOWS_LICENCES="$licences" -DPINLOOM_WERROR=ON "$PINLOOM_QT_IMPORT_PLUGINS")
cmake -S "$root" -B "$build" "${configure[@]}"
export WINEPREFIX=$build/wineprefix
stop_wine() { WINEPREFIX=$build/wineprefix wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
# The prefix first, with its server persistent and its output in a file: the build already runs
# the test programs (to list the GoogleTest cases), and a server started inside a test would
# hold CTest's output open.
bash "$root/cmake/wine-prefix.sh" "$WINEPREFIX"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
(cd "$build" && cpack -C Release)
stop_wine
wineserver -w 2>/dev/null || true
# The same tree as version 0.9.9, whose installer the installer session upgrades.
cmake -S "$root" -B "$build/v0.9.9" "${configure[@]}" -DBUILD_TESTING=OFF \
  -DPINLOOM_VERSION_OVERRIDE=0.9.9
cmake --build "$build/v0.9.9" -j "$jobs"
(cd "$build/v0.9.9" && cpack -G External -C Release)

# The installer and the installed program in an X server, at 96 and at 144 DPI.
PINLOOM_XVFB_SCREEN="1600x1200x24 -dpi 96" bash "$root/tests/ui/own_display.sh" \
  bash "$root/tests/windows/wine_session.sh" "$build" "$root/tests/golden" "$build/screenshots" 96 144
PINLOOM_XVFB_SCREEN="1600x1200x24 -dpi 96" bash "$root/tests/ui/own_display.sh" \
  bash "$root/tests/windows/installer_session.sh" "$build" \
  "$build/v0.9.9/pinloom-0.9.9-win64.exe" "$build/screenshots"
ls -l "$build"/pinloom-*-win64.exe "$build"/pinloom-*-win64.zip
