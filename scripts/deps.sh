#!/usr/bin/env bash
# The Debian packages the project needs, listed once in four sets; the step that installs what
# is missing of chosen sets; and an apt state of a script's own, for fetching packages and
# sources without changing the machine's apt configuration. Every name is one that Debian 12 and
# Debian 13 both have.

# Building and running the program (scripts/run.sh): a configure without tests needs no more.
PINLOOM_BUILD_PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libjpeg-dev libboost-dev
  # The drawing tool in assets/ is configured with the program.
  qt6-svg-dev
  # What the installed program depends on: its fonts and Qt's Chinese texts.
  qt6-translations-l10n fonts-wqy-microhei fonts-liberation2
)
# What the tests, the benchmarks, the linters, the cross builds and the package checks add
# (scripts/test.sh and the scripts it runs).
PINLOOM_TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # Qt's platform headers, for the test window system (tests/support/test_platform).
  qt6-base-private-dev
  clang libclang-rt-dev clang-tidy clang-format
  g++-aarch64-linux-gnu qemu-user-static
  xvfb xauth x11-utils xdotool imagemagick openbox libx11-dev acl dbus-daemon locales
  weston qt6-wayland
  orca speech-dispatcher speech-dispatcher-audio-plugins libao4 espeak-ng at-spi2-core
  python3-pyatspi
  dpkg-dev desktop-file-utils appstream appstream-compose lintian man-db debootstrap
  # The SVG loader appstream-compose reads the scalable icon with (Debian 13 brings none).
  librsvg2-common
)
# What the Windows build and its Wine runs add (scripts/windows.sh).
PINLOOM_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis icoutils
)
# What the browser build adds (scripts/wasm.sh, which adds npm where there is none): emscripten,
# node for the core tests, Chromium for the page, fonttools and the CJK face it cuts down.
PINLOOM_WASM_PACKAGES=(
  emscripten nodejs chromium fonttools fonts-wqy-microhei
)

# The packages of the named sets (build, test, windows, wasm), one a line.
pinloom_packages() {
  local set
  for set in "$@"; do
    case $set in
      build) printf '%s\n' "${PINLOOM_BUILD_PACKAGES[@]}" ;;
      test) printf '%s\n' "${PINLOOM_TEST_PACKAGES[@]}" ;;
      windows) printf '%s\n' "${PINLOOM_WINDOWS_PACKAGES[@]}" ;;
      wasm) printf '%s\n' "${PINLOOM_WASM_PACKAGES[@]}" ;;
      *) echo "no package set '$set' (build, test, windows, wasm)" >&2; return 1 ;;
    esac
  done
}

# pinloom_install_missing SET...: installs what is not installed of the named sets.
pinloom_install_missing() {
  local list wanted=() missing=() p
  list=$(pinloom_packages "$@") || return 1
  mapfile -t wanted <<<"$list"
  # Installed, or waiting only for triggers (as while another apt run goes on).
  local installed
  installed=$(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
    awk 'substr($1, 2, 1) ~ /[itW]/ { print $2 }') || true
  for p in "${wanted[@]}"; do grep -qxF -- "$p" <<<"$installed" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Waits for another apt run instead of failing on its lock.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=1800 update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=1800 install -y \
    --no-install-recommends "${missing[@]}"
}

# pinloom_private_apt DIR [OPTION...]: an apt state in DIR (sources list DIR/sources.list, for the
# caller to write; package lists, cache and an empty dpkg status of its own), so that nothing of
# the machine's apt configuration changes. Sets PINLOOM_APT_OPTS, the apt-get options for it,
# with the given apt options added.
pinloom_private_apt() {
  local dir=$1
  shift
  mkdir -p "$dir/lists/partial" "$dir/parts" "$dir/cache/archives/partial"
  [ -f "$dir/status" ] || : >"$dir/status"
  PINLOOM_APT_OPTS=(-o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts"
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Dir::State::status="$dir/status"
    -o APT::Sandbox::User=root "$@")
}

# pinloom_machine_sources TYPE: one line "TYPE [signed-by=...] URI SUITE COMPONENT..." for each
# archive and suite of the machine's own deb entries (one-line and deb822 lists), e.g. with TYPE
# deb-src for their sources.
pinloom_machine_sources() {
  local type=$1 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v type="$type" '
      function flush() {
        if (deb && uris != "" && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print type (signed != "" ? " [signed-by=" signed "]" : "") " " u[i] " " s[j] " " comps
        }
        deb = 0; uris = ""; suites = ""; comps = ""; signed = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/) }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n "s/^[[:space:]]*deb[[:space:]]/$type /p" "$f"
  done
}

# The aarch64 test run needs glibc's iconv modules for aarch64, which the cross toolchain's libc
# lacks: they are taken out of Debian's libc6:arm64, downloaded through an arm64-only apt state
# of its own (DIR-apt) and unpacked into DIR, not installed. Prints the folder to pass as
# GCONV_PATH.
pinloom_arm64_gconv() {
  local dir=$1
  local gconv="$dir/usr/lib/aarch64-linux-gnu/gconv"
  if [ ! -f "$gconv/GBK.so" ]; then
    local apt=$dir-apt
    pinloom_private_apt "$apt" -o APT::Architecture=arm64 -o APT::Architectures=arm64
    pinloom_machine_sources deb >"$apt/sources.list"
    apt-get "${PINLOOM_APT_OPTS[@]}" update >&2
    rm -f "$apt"/libc6_*.deb
    (cd "$apt" && apt-get "${PINLOOM_APT_OPTS[@]}" download libc6 >&2)
    rm -rf "$dir"
    mkdir -p "$dir"
    dpkg-deb -x "$apt"/libc6_*_arm64.deb "$dir"
  fi
  echo "$gconv"
}

# pinloom_apt_source WORK PACKAGE...: apt-get source into WORK/src, through an apt state of its
# own in WORK whose deb-src entries are the machine's own archives and suites.
pinloom_apt_source() {
  local work=$1
  shift
  pinloom_private_apt "$work"
  mkdir -p "$work/src"
  pinloom_machine_sources deb-src >"$work/sources.list"
  apt-get "${PINLOOM_APT_OPTS[@]}" update
  (cd "$work/src" && apt-get "${PINLOOM_APT_OPTS[@]}" source --only-source "$@")
}

# pinloom_cache_folder NAME [OVERRIDE]: where a build cache that outlives the checkout lives:
# OVERRIDE where given, /var/cache/NAME for root, the user's cache folder for anyone else.
pinloom_cache_folder() {
  if [ -n "${2:-}" ]; then
    echo "$2"
  elif [ "$(id -u)" -eq 0 ]; then
    echo "/var/cache/$1"
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/$1"
  fi
}

# pinloom_lock_cache CACHE: takes CACHE's lock on descriptor 7 (the caller closes it). One run at
# a time prepares a cache; a run that finds it being prepared waits, then takes what the other
# left: finished, or to be redone where the other was interrupted.
pinloom_lock_cache() {
  mkdir -p "$1"
  exec 7>"$1.lock"
  if ! flock -n 7; then
    echo "Waiting for another run that prepares $1"
    flock 7
  fi
}

# pinloom_build_sources CACHE QT_PREFIX JPEG_PREFIX: unless both are built, fetches the Debian
# sources of libjpeg-turbo and qtbase into CACHE/apt (once) and runs the calling script's
# pinloom_build_jpeg and pinloom_build_qt.
pinloom_build_sources() {
  [ -f "$2/.done" ] && [ -f "$3/.done" ] && return 0
  if [ ! -f "$1/apt/.fetched" ]; then
    rm -rf "$1/apt/src"
    pinloom_apt_source "$1/apt" libjpeg-turbo qt6-base
    touch "$1/apt/.fetched"
  fi
  pinloom_build_jpeg
  pinloom_build_qt
}

# What a build against a qtbase built by pinloom_build_sources configures with: Debian's qtbase
# from 6.8 on imports no plugin targets unless asked (6.4 always does), and without them the
# Windows package has no platform plugin to deploy and the browser's program none linked in.
# shellcheck disable=SC2034 # read by the scripts that source this file
PINLOOM_QT_IMPORT_PLUGINS=-DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF

# pinloom_source_licences SRC DEST: the licences of the libjpeg-turbo or qtbase source SRC into
# DEST; for Qt, Debian's account of every part of qtbase (the bundled libraries too).
pinloom_source_licences() {
  mkdir -p "$2"
  if [ -f "$1/README.ijg" ]; then
    cp "$1/LICENSE.md" "$2/libjpeg-turbo-LICENSE.md"
    cp "$1/README.ijg" "$2/libjpeg-turbo-README.ijg"
    return 0
  fi
  local l
  for l in LGPL-3.0-only GPL-2.0-only GPL-3.0-only; do
    cp "$1/LICENSES/$l.txt" "$2/Qt-$l.txt"
  done
  cp "$1/debian/copyright" "$2/qt6-base-copyright.txt"
}
