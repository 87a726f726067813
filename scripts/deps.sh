#!/usr/bin/env bash
# The Debian packages the project needs, listed once in three sets; the step that installs what
# is missing of chosen sets. Every name is one that Debian 12 and Debian 13 both have.

# Building and running the program (scripts/run.sh): a configure without tests needs no more.
PINLOOM_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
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
  clang libclang-rt-dev clang-tidy clang-format
  g++-aarch64-linux-gnu qemu-user-static
  xvfb xauth x11-utils xdotool imagemagick openbox libx11-dev acl dbus-daemon locales
  weston qt6-wayland
  orca speech-dispatcher speech-dispatcher-audio-plugins libao4 espeak-ng at-spi2-core
  python3-pyatspi
  dpkg-dev desktop-file-utils appstream appstream-compose lintian man-db debootstrap
)
# What the Windows build and its Wine runs add (scripts/windows.sh).
PINLOOM_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis icoutils
)

# The packages of the named sets (build, test, windows), one a line.
pinloom_packages() {
  local set
  for set in "$@"; do
    case $set in
      build) printf '%s\n' "${PINLOOM_BUILD_PACKAGES[@]}" ;;
      test) printf '%s\n' "${PINLOOM_TEST_PACKAGES[@]}" ;;
      windows) printf '%s\n' "${PINLOOM_WINDOWS_PACKAGES[@]}" ;;
      *) echo "no package set '$set' (build, test, windows)" >&2; return 1 ;;
    esac
  done
}

# pinloom_install_missing SET...: installs what is not installed of the named sets.
pinloom_install_missing() {
  local list wanted=() missing=() p
  list=$(pinloom_packages "$@") || return 1
  mapfile -t wanted <<<"$list"
  local -A installed=()
  while read -r p; do installed[$p]=1; done < <(
    dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
      awk '$1 == "ii" { print $2 }')
  for p in "${wanted[@]}"; do [ -n "${installed[$p]:-}" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Waits for another apt run instead of failing on its lock.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=1800 update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=1800 install -y \
    --no-install-recommends "${missing[@]}"
}

# The aarch64 test run needs glibc's iconv modules for aarch64, which the cross toolchain's libc
# lacks: they are taken out of Debian's libc6:arm64 into DIR (not installed, so that the build
# machine's own libc stays as it is). Prints the folder to pass as GCONV_PATH.
pinloom_arm64_gconv() {
  local dir=$1
  local gconv="$dir/usr/lib/aarch64-linux-gnu/gconv"
  if [ ! -f "$gconv/GBK.so" ]; then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
      "${sudo[@]}" dpkg --add-architecture arm64
      "${sudo[@]}" apt-get update >&2
    fi
    mkdir -p "$dir"
    (cd "$dir" && rm -f libc6_*_arm64.deb && apt-get download libc6:arm64 >&2)
    dpkg-deb -x "$dir"/libc6_*_arm64.deb "$dir"
  fi
  echo "$gconv"
}
