#!/usr/bin/env bash
# Debian 13 (trixie) as a target beside the machine's Debian 12: in a trixie chroot that has what
# scripts/deps.sh lists for that release (its build and test sets), builds the checkout's files
# with GCC and -Werror and runs the whole CTest suite, compiles everything again with clang, and
# builds the package as scripts/package.sh does (Release, Debian's hardening flags); last installs
# the .deb built here on Debian 12 into a second, clean trixie chroot with its Depends only and
# runs the window's text-fit test there.
#   debian13.sh [DEB]    without DEB, a Release package is built here first (build-debian13/)
# The chroots are made once with debootstrap and kept in /var/cache/pinloom-chroot-trixie
# (PINLOOM_TRIXIE_CACHE puts them elsewhere). Each run works in a mount and process namespace of
# its own, so its /proc, /dev/shm and /tmp, and any process it leaves, end with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${PINLOOM_TRIXIE_CACHE:-/var/cache/pinloom-chroot-trixie}
mirror=${PINLOOM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${PINLOOM_JOBS:-$(nproc)}
out="$root/build-debian13"

fail() {
  echo "debian13.sh: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot, mounts)"

# Everything below runs in private mount and PID namespaces.
if [ -z "${PINLOOM_DEBIAN13_NS:-}" ]; then
  PINLOOM_DEBIAN13_NS=1 exec unshare --mount --propagation private --pid --fork --kill-child \
    bash "$0" "$@"
fi

in_chroot() {  # in_chroot DIR COMMAND...
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    LC_ALL=C.UTF-8 HOME=/root "$@"
}

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}
mount_on() {  # mount_on TARGET MOUNT-ARGUMENTS...
  local target=$1
  shift
  mount "$@" "$target"
  mounted+=("$target")
}
# What a chroot's programs need: its own /proc, shared memory and /tmp, none of the host's.
mount_system() {  # mount_system DIR
  mount_on "$1/proc" -t proc proc
  mount_on "$1/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
  mount_on "$1/tmp" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
}
run_dir=""
cleanup() {
  unmount_all
  [ -z "$run_dir" ] || rm -rf "$run_dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$cache"
# One maker of the base and build chroots at a time, and users of the finished build chroot share
# its lock; the package chroot changes on every run, so each run has it alone.
exec 8>"$cache/lock" 9>"$cache/package.lock"
flock -x 8

# A finished chroot is marked .complete; anything else is an interrupted make and is made anew.
if [ ! -f "$cache/base/.complete" ]; then
  echo "== debootstrap trixie"
  rm -rf "$cache/base.tmp"
  debootstrap --variant=minbase trixie "$cache/base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 30 "$cache/debootstrap.log"; fail "debootstrap failed"; }
  touch "$cache/base.tmp/.complete"
  rm -rf "$cache/base"
  mv "$cache/base.tmp" "$cache/base"
fi
fresh_chroot() {  # fresh_chroot NAME: a copy of the base with a package index
  local dir="$cache/$1"
  [ -f "$dir/.complete" ] && return 0
  rm -rf "$dir"
  cp -a "$cache/base" "$dir"
  rm "$dir/.complete"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  in_chroot "$dir" apt-get -q update >/dev/null
  touch "$dir/.complete"
}
# apt_install DIR LOG PACKAGE...: an old package index names versions the mirror no longer has,
# so a failed install reads it afresh and tries once more.
apt_install() {
  local dir=$1 log=$2
  shift 2
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  local install=(apt-get -qy -o DPkg::Lock::Timeout=1800 install --no-install-recommends "$@")
  # A run stopped while dpkg worked leaves packages half configured.
  in_chroot "$dir" dpkg --configure -a >"$log" 2>&1 || { tail -n 30 "$log"; return 1; }
  in_chroot "$dir" "${install[@]}" >"$log" 2>&1 ||
    { in_chroot "$dir" apt-get -q update >/dev/null && in_chroot "$dir" "${install[@]}" >"$log" 2>&1; } ||
    { tail -n 30 "$log"; return 1; }
}

# The checkout as it is now, tracked files and new ones not ignored, never written by the chroot.
rm -rf "$out"
mkdir -p "$out"
run_dir=$(mktemp -d "$cache/run.XXXXXX")
mkdir -p "$run_dir/src" "$run_dir/home"
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$run_dir/src"
else
  tar -C "$root" --exclude='./build*' -cf - . | tar -xf - -C "$run_dir/src"
fi

# The package built on Debian 12 (or here), and the text-fit test from the build here.
deb=${1:+$(realpath "$1")}
fit_test="$root/build/tests/ui/text_fit_test"
if [ -z "$deb" ]; then
  echo "== a package built here (Release, no tests)"
  log="$out/package.log"
  cmake -S "$root" -B "$out/package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DPINLOOM_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr >"$log" 2>&1 || { tail -n 40 "$log"; fail "cmake (package)"; }
  cmake --build "$out/package" -j "$jobs" >>"$log" 2>&1 || { tail -n 40 "$log"; fail "build (package)"; }
  (cd "$out/package" && cpack -G DEB) >>"$log" 2>&1 || { tail -n 40 "$log"; fail "cpack"; }
  deb=$(ls "$out"/package/pinloom_*.deb)
fi
[ -f "$deb" ] || fail "no package $deb"
[ -f "$root/build/build.ninja" ] ||
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs" --target text_fit_test >/dev/null
mkdir -p "$run_dir/deb12"
dpkg-deb -x "$deb" "$run_dir/deb12"

echo "== the build chroot (${SECONDS} s)"
fresh_chroot build
build_root="$cache/build"
mkdir -p "$build_root/work"
mount_on "$build_root/work" --bind "$run_dir"
mount_system "$build_root"
# deps.sh is read inside the chroot, so that a choice it makes by release is trixie's.
mapfile -t packages < <(in_chroot "$build_root" bash -c \
  'source /work/src/scripts/deps.sh && pinloom_packages build test')
[ ${#packages[@]} -gt 0 ] || fail "deps.sh lists no package"
if [ "$(cat "$build_root/.pinloom-packages" 2>/dev/null)" != "${packages[*]}" ]; then
  echo "installing: ${packages[*]}"
  # What only an earlier list brought goes, so that the chroot has what this list gives.
  earlier=()
  [ ! -f "$build_root/.pinloom-packages" ] || read -r -a earlier <"$build_root/.pinloom-packages"
  [ ${#earlier[@]} -eq 0 ] || in_chroot "$build_root" apt-mark auto "${earlier[@]}" >/dev/null 2>&1 || true
  apt_install "$build_root" "$out/apt-build.log" "${packages[@]}" ||
    fail "cannot install what deps.sh lists on trixie"
  in_chroot "$build_root" apt-get -qy autoremove --purge >>"$out/apt-build.log" 2>&1 ||
    fail "cannot remove what only the earlier list brought ($out/apt-build.log)"
  echo "${packages[*]}" >"$build_root/.pinloom-packages"
fi
flock -s 8

in_build() {
  in_chroot "$build_root" env HOME=/work/home TMPDIR=/tmp "$@"
}
# The tests run without a network and with abstract sockets of their own, so that no X server or
# bus of the machine's is in their way.
in_build_offline() {
  unshare --net chroot "$build_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LC_ALL=C.UTF-8 HOME=/work/home TMPDIR=/tmp "$@"
}
# configure LOG CMAKE-ARGUMENTS...: a configure that warns fails as a build that warns does.
configure() {
  local log=$1
  shift
  in_build cmake "$@" >"$log" 2>&1 || { tail -n 40 "$log"; fail "cmake $*"; }
  ! grep -q 'CMake Warning' "$log" || { grep -A12 'CMake Warning' "$log"; fail "cmake warns: $*"; }
}
build() {  # build LOG DIR
  in_build cmake --build "$2" -j "$jobs" >>"$1" 2>&1 ||
    { grep -E -B2 -A12 'error|warning' "$1" | head -n 80; fail "build of $2"; }
}
echo "== Debian 13: GCC $(in_build gcc -dumpversion), Qt $(in_build qtpaths6 --qt-version) (${SECONDS} s)"
log="$out/gcc.log"
configure "$log" -S /work/src -B /work/build-gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINLOOM_WERROR=ON -DPINLOOM_BUILD_BENCH=ON
build "$log" /work/build-gcc
in_build_offline ctest --test-dir /work/build-gcc --output-on-failure -j "$jobs" 2>&1 |
  tee "$out/ctest.log" | grep -E '\*\*\*|tests passed|tests failed|Total Test time' || true
grep -q '^100% tests passed' "$out/ctest.log" || ctest_failed=1

# What a user of the Debian 12 package hears on Debian 13: its program, built with Qt 6.4, on
# Qt 6.8 under Orca 48.
echo "== Debian 13: the package's program under the screen reader (${SECONDS} s)"
in_build_offline xvfb-run -a -s "-screen 0 1024x768x24" bash /work/src/tests/ui/screen_reader_test.sh \
  /work/deb12/usr/bin/pinloom /work/screen-reader.txt >"$out/screen-reader.log" 2>&1 ||
  { tail -n 5 "$out/screen-reader.log"; fail "the Debian 12 package's program is not heard as it should be"; }
cp "$run_dir/screen-reader.txt" "$out/screen-reader-deb12.txt"

echo "== Debian 13: clang $(in_build clang++ -dumpversion), compile only (${SECONDS} s)"
log="$out/clang.log"
configure "$log" -S /work/src -B /work/build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DPINLOOM_WERROR=ON -DPINLOOM_BUILD_BENCH=ON
build "$log" /work/build-clang

echo "== Debian 13: the package's build, Release with Debian's hardening flags (${SECONDS} s)"
log="$out/package-build.log"
# shellcheck disable=SC2016 # expanded inside the chroot
in_build env DEB_BUILD_MAINT_OPTIONS=hardening=+all bash -c 'cd /work/src &&
  CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" exec cmake "$@"' _ -S /work/src -B /work/build-package \
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPINLOOM_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >"$log" 2>&1 || { tail -n 40 "$log"; fail "cmake (package)"; }
! grep -q 'CMake Warning' "$log" || { grep -A12 'CMake Warning' "$log"; fail "cmake warns (package)"; }
build "$log" /work/build-package
in_build bash -c 'cd /work/build-package && cpack -G DEB' >>"$log" 2>&1 ||
  { tail -n 40 "$log"; fail "cpack on Debian 13"; }
unmount_all

# The .deb from Debian 12, with its Depends only, in a chroot that never had anything else.
echo "== $(basename "$deb") in a clean trixie chroot (${SECONDS} s)"
flock -u 8
flock -x 9
fresh_chroot package
pkg_root="$cache/package"
mount_system "$pkg_root"
# The last run's package goes, and when the Depends changed, what came only with it too.
depends=$(dpkg-deb -f "$deb" Depends)
in_chroot "$pkg_root" dpkg --purge pinloom >/dev/null
if [ "$(cat "$pkg_root/.pinloom-depends" 2>/dev/null)" != "$depends" ]; then
  in_chroot "$pkg_root" apt-get -qy autoremove --purge >/dev/null
  rm -f "$pkg_root/.pinloom-depends"
fi
mkdir -p "$pkg_root/tmp/check/runtime"
chmod 700 "$pkg_root/tmp/check/runtime"
cp "$deb" "$fit_test" "$pkg_root/tmp/check/"
apt_install "$pkg_root" "$out/apt-package.log" "/tmp/check/$(basename "$deb")" libqt6test6 ||
  fail "the package does not install on trixie"
echo "$depends" >"$pkg_root/.pinloom-depends"
in_chroot "$pkg_root" dpkg-query -W -f '${db:Status-Abbrev} ${Package} ${Version}\n' \
  'fonts-*' 'libqt6core6*' | sed -n 's/^ii  */  installed: /p'
in_chroot "$pkg_root" env HOME=/tmp/check XDG_RUNTIME_DIR=/tmp/check/runtime \
  QT_QPA_PLATFORM=offscreen PINLOOM_FIT_SCREENSHOT=/tmp/check/fit.png /tmp/check/text_fit_test ||
  fail "texts cut off on trixie"
cp "$pkg_root/tmp/check/fit.png" "$out/fit-trixie.png"
# Without a display the installed program says so in one line and exits with 1.
status=0
said=$(in_chroot "$pkg_root" env -u DISPLAY HOME=/tmp/check XDG_RUNTIME_DIR=/tmp/check/runtime \
  QT_QPA_PLATFORM=xcb pinloom 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <<<"$said")" -eq 1 ] ||
  fail "the installed program without a display: status $status, '$said'"
unmount_all
[ -z "${ctest_failed:-}" ] || fail "tests failed on Debian 13 (build-debian13/ctest.log, ${SECONDS} s)"
echo "== Debian 13 checks passed (${SECONDS} s)"
