#!/usr/bin/env bash
# The one list of Debian packages the project needs, and the step that installs what is missing.
PINLOOM_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libjpeg-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool imagemagick openbox
  fonts-wqy-microhei fonts-liberation2 libx11-dev
  qt6-svg-dev
  dpkg-dev desktop-file-utils appstream appstream-compose lintian man-db locales debootstrap
  acl dbus-daemon
  weston qt6-wayland
  libboost-dev
  g++-aarch64-linux-gnu qemu-user-static googletest
  clang-tidy clang-format
  orca speech-dispatcher speech-dispatcher-audio-plugins libao4 espeak-ng at-spi2-core
  python3-pyatspi
)
# The Windows build and its Wine runs (scripts/windows.sh, which the test command runs too).
PINLOOM_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis icoutils
)

pinloom_install_missing() {
  local missing=()
  local p
  for p in "${PINLOOM_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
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
