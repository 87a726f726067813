#!/usr/bin/env bash
# Builds the .deb in build-package/a (Release, no tests, Debian's hardening flags), checks it with
# the validators a distribution runs, runs the window's text-fit test in a clean chroot of the
# machine's release once for each CJK font the package accepts and searches for it there with
# appstreamcli in a Chinese session, builds it again from a git clone under umask 002 and from
# `git archive` output under umask 077 and requires the same bytes, then runs the real-window test
# against the program unpacked from the package and checks that the desktop entry names its window
# class. Fails on the first check that does not pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/main_window.sh"
pinloom_install_missing build test
jobs=$(nproc)
out="$root/build-package"

# No SOURCE_DATE_EPOCH from here: CMake derives it from the release date beside the version, so
# every build below (and one by hand) gets the same stamp. One set by the caller is kept.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(cd "$root" && dpkg-buildflags --get CPPFLAGS)
cxxflags=$(cd "$root" && dpkg-buildflags --get CXXFLAGS)
ldflags=$(cd "$root" && dpkg-buildflags --get LDFLAGS)

# build_package SOURCE BUILD UMASK
build_package() {
  local src=$1 dir=$2 mask=$3
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  (
    umask "$mask"
    # The file prefix maps keep the source and build folders out of the objects.
    CXXFLAGS="$cppflags $cxxflags -ffile-prefix-map=$src=. -ffile-prefix-map=$dir=." \
      LDFLAGS="$ldflags" \
      cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DPINLOOM_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr >"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    cmake --build "$dir" -j "$jobs" >"$dir.log" 2>&1 || { tail -n 60 "$dir.log"; exit 1; }
    (cd "$dir" && cpack -G DEB) >"$dir.log" 2>&1 || { tail -n 60 "$dir.log"; exit 1; }
  )
}

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

echo "== building the package"
build_package "$root" "$out/a" 022
debs=("$out"/a/pinloom_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one .deb in $out/a"
deb=${debs[0]}
check="$out/check"
rm -rf "$check"
mkdir -p "$check/home" "$check/runtime"
chmod 700 "$check/runtime"
dpkg-deb -x "$deb" "$check/root"
tree="$check/root/usr/share"
dpkg-deb -c "$deb"
echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "== desktop-file-validate"
report=$(desktop-file-validate "$tree/applications/org.example.Pinloom.desktop" 2>&1)
[ -z "$report" ] || fail "desktop-file-validate: $report"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$tree/metainfo/org.example.Pinloom.metainfo.xml"

echo "== appstreamcli compose"
report=$(appstreamcli compose --no-net --no-color --print-report=full --origin=pinloom \
  --result-root="$check/compose" "$check/root" 2>&1) || fail "appstreamcli compose: $report"
echo "$report"
if grep -q 'icon-not-found' <<<"$report"; then fail "appstreamcli compose: icon-not-found"; fi
catalog=$(find "$check/compose" -name pinloom.xml.gz)
{ [ -n "$catalog" ] && zgrep -q '<id>org.example.Pinloom</id>' "$catalog"; } ||
  fail "appstreamcli compose left the component out of the catalog"

echo "== man --warnings"
report=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man -l --warnings "$tree/man/man1/pinloom.1.gz" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man: $report"

echo "== lintian"
# Every tag fails, down to info, pedantic and experimental ones.
lintian --fail-on error,warning,info,pedantic,experimental --display-info --pedantic \
  --display-experimental "$deb"

echo "== apt-get install -s"
apt-get install -s "$deb" >"$check/apt.log" 2>&1 || { cat "$check/apt.log"; fail "apt-get cannot install it"; }
grep -q '^Inst pinloom ' "$check/apt.log" || { cat "$check/apt.log"; fail "apt-get would not install pinloom"; }

# The test programs run against the package come from the normal build.
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/build" -j "$jobs" --target real_window_test text_fit_test >/dev/null

# The window's texts fit with the fonts the package's Depends bring, and nothing else: in a
# clean chroot of the machine's own release (a package built here is for it), once for each CJK
# alternative, installed without recommends. The base chroot and one chroot per alternative are
# kept in the cache between runs, a folder per release; when the Depends changed, what came only
# with the last run's package is purged before this one goes in.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
chroot_cache=${PINLOOM_CHROOT_CACHE:-/var/cache/pinloom-chroot}/$release
mirror=${PINLOOM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
in_chroot() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    LC_ALL=C.UTF-8 "$@"
}
font_chroot() {
  local font=$1 dir="$chroot_cache/$1"
  if [ ! -f "$chroot_cache/base/.complete" ]; then
    rm -rf "$chroot_cache/base.tmp"
    mkdir -p "$chroot_cache"
    debootstrap --variant=minbase "$release" "$chroot_cache/base.tmp" "$mirror" \
      >"$chroot_cache/debootstrap.log" 2>&1 || { tail -n 30 "$chroot_cache/debootstrap.log"; return 1; }
    touch "$chroot_cache/base.tmp/.complete"
    rm -rf "$chroot_cache/base"
    mv "$chroot_cache/base.tmp" "$chroot_cache/base"
  fi
  if [ ! -f "$dir/.complete" ]; then
    rm -rf "$dir"
    # Called in a condition, so set -e does not stop it: each step says when it fails.
    cp -a "$chroot_cache/base" "$dir" || return 1
    rm "$dir/.complete"
    in_chroot "$dir" apt-get -q update >/dev/null || return 1
    touch "$dir/.complete"
  fi
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  # The last run's package goes (it may have the same version), and when the Depends changed,
  # what came only with it too.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  in_chroot "$dir" dpkg --purge pinloom >/dev/null || return 1
  if [ "$(cat "$dir/.pinloom-depends" 2>/dev/null)" != "$depends" ]; then
    in_chroot "$dir" apt-get -qy autoremove --purge >/dev/null || return 1
    rm -f "$dir/.pinloom-depends"
  fi
  rm -rf "$dir/tmp/pinloom-check"
  mkdir -p "$dir/tmp/pinloom-check/runtime"
  chmod 700 "$dir/tmp/pinloom-check/runtime"
  cp "$deb" "$root/build/tests/ui/text_fit_test" "$dir/tmp/pinloom-check/" || return 1
  local install=(apt-get -qy -o DPkg::Lock::Timeout=1800 install --no-install-recommends
    "/tmp/pinloom-check/$(basename "$deb")" "$font" libqt6test6 appstream)
  # An old package index names versions the mirror no longer has: read it afresh and retry.
  in_chroot "$dir" "${install[@]}" >"$check/chroot-$font.log" 2>&1 ||
    { in_chroot "$dir" apt-get -q update >/dev/null && in_chroot "$dir" "${install[@]}" >"$check/chroot-$font.log" 2>&1; } ||
    { tail -n 30 "$check/chroot-$font.log"; return 1; }
  echo "$depends" >"$dir/.pinloom-depends"
}
mkdir -p "$chroot_cache"
# One run at a time per cache: the lock lives beside the chroots.
exec 8>"$chroot_cache/lock"
flock 8
cjk_fonts=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -E '(^| )fonts-(wqy|noto-cjk)' |
  tr '|' '\n' | tr -d ' ')
[ -n "$cjk_fonts" ] || fail "the package depends on no CJK font"
for font in $cjk_fonts; do
  echo "== text fit in a clean $release chroot with $font"
  font_chroot "$font" || fail "cannot prepare the chroot for $font"
  dir="$chroot_cache/$font"
  # The other alternatives must not be there, nor any font a recommendation would bring.
  for other in $cjk_fonts; do
    [ "$other" = "$font" ] || ! in_chroot "$dir" dpkg -s "$other" >/dev/null 2>&1 ||
      fail "$other is installed in the $font chroot"
  done
  # shellcheck disable=SC2016 # dpkg-query's own fields
  in_chroot "$dir" dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' 'fonts-*' |
    sed -n 's/^ii  */  font package: /p'
  in_chroot "$dir" env HOME=/tmp/pinloom-check XDG_RUNTIME_DIR=/tmp/pinloom-check/runtime \
    QT_QPA_PLATFORM=offscreen PINLOOM_FIT_SCREENSHOT="/tmp/pinloom-check/fit.png" \
    /tmp/pinloom-check/text_fit_test || fail "texts cut off with $font"
  cp "$dir/tmp/pinloom-check/fit.png" "$check/fit-$font.png"
done

# A software centre finds the package by its keywords, the Chinese ones in a Chinese session:
# appstreamcli in the last chroot, where the package put its metainfo into /usr/share/metainfo,
# in zh_CN.UTF-8 compiled into the check folder (no system file changes).
echo "== appstreamcli search in zh_CN.UTF-8"
mkdir -p "$dir/tmp/pinloom-check/locale"
localedef -i zh_CN -f UTF-8 "$dir/tmp/pinloom-check/locale/zh_CN.UTF-8" 2>/dev/null ||
  [ -d "$dir/tmp/pinloom-check/locale/zh_CN.UTF-8" ] || fail "localedef cannot compile zh_CN.UTF-8"
search() {
  in_chroot "$dir" env LC_ALL="$1" LOCPATH=/tmp/pinloom-check/locale HOME=/tmp/pinloom-check \
    appstreamcli search --no-cache --cachepath=/tmp/pinloom-check/ascache "$2" 2>&1
}
# 端口 is in no other text of the metainfo or the desktop entry: only <keywords> can find it.
for keyword in 单片机 初始化 汇编 寄存器 端口; do
  found=$(search zh_CN.UTF-8 "$keyword") || true
  grep -q 'org\.example\.Pinloom' <<<"$found" || fail "appstreamcli search $keyword in zh_CN: $found"
done
# ... and shows it with its Chinese summary (the last search).
grep -q '生成 S3F9454 单片机的初始化程序' <<<"$found" || fail "no Chinese summary in zh_CN: $found"
found=$(search C.UTF-8 microcontroller) || true
grep -q 'org\.example\.Pinloom' <<<"$found" || fail "appstreamcli search microcontroller: $found"
flock -u 8

# The same bytes from a clone (files as umask 002 leaves them) and from an exported tarball
# (file times of the commit) under umask 077, each in another folder.
same_package() {
  local dir=$1 what=$2
  cmp "$out/a/app/pinloom" "$dir/app/pinloom" || fail "the binary built $what differs"
  cmp "$deb" "$dir/$(basename "$deb")" || fail "the package built $what differs"
}
if git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  echo "== built again from a clone (umask 002) and from git archive (umask 077)"
  rm -rf "$out/src-clone" "$out/src-archive"
  (
    umask 002
    git init -q "$out/src-clone"
    git -C "$out/src-clone" fetch -q "$root" HEAD
    git -C "$out/src-clone" checkout -q FETCH_HEAD
  )
  mkdir -p "$out/src-archive"
  git -C "$root" archive --format=tar HEAD | tar -x -C "$out/src-archive"
  build_package "$out/src-clone" "$out/b" 002
  build_package "$out/src-archive" "$out/c" 077
  cmp "$out/b/$(basename "$deb")" "$out/c/$(basename "$deb")" ||
    fail "the packages built from a clone and from git archive differ"
  if [ -z "$(git -C "$root" status --porcelain --untracked-files=normal)" ]; then
    same_package "$out/b" "from a clone"
  else
    echo "(the checkout has changes that are not committed: it was not compared with the clone)"
  fi
else
  echo "== built again under umask 077 in another folder"
  build_package "$root" "$out/b" 077
  same_package "$out/b" "under umask 077"
fi

echo "== the installed program in a real window"
tester="$root/build/tests/ui/real_window_test"
# Each run has a session bus of its own, whatever the machine has installed.
HOME="$check/home" XDG_RUNTIME_DIR="$check/runtime" LC_ALL=C.UTF-8 dbus-run-session -- \
  bash "$root/tests/ui/own_display.sh" "$tester" "$check/root/usr/bin/pinloom"
# ... and does the whole job by keyboard, ending with 退出 and exit code 0.
dbus-run-session -- bash "$root/tests/ui/own_display.sh" \
  bash "$root/tests/ui/keyboard_session.sh" "$check/root/usr/bin/pinloom" "$root/tests/golden"

# A launcher ties the window to its entry by StartupWMClass, so it must be the window's class.
echo "== StartupWMClass against the window's WM_CLASS"
window_class() {
  "$1" &
  local pid=$! window
  window=$(pinloom_main_window) || true
  [ -n "$window" ] && xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
functions=$(declare -f pinloom_wait_for pinloom_window_named pinloom_main_window window_class)
class=$(HOME="$check/home" XDG_RUNTIME_DIR="$check/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  dbus-run-session -- bash "$root/tests/ui/own_display.sh" \
  bash -c "$functions; window_class \"\$1\"" _ "$check/root/usr/bin/pinloom" 2>/dev/null)
entry=$(sed -n 's/^StartupWMClass=//p' "$tree/applications/org.example.Pinloom.desktop")
{ [ -n "$class" ] && [ "$class" = "$entry" ]; } ||
  fail "StartupWMClass=$entry but the window's class is '$class'"
echo "$class"
echo "== package checks passed"
