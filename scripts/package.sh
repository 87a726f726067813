#!/usr/bin/env bash
# Builds the .deb in build-package/a (Release, no tests, Debian's hardening flags), checks it
# with the validators a distribution runs, builds it once more in build-package/b and compares
# the two byte for byte, then runs the real-window test against the program unpacked from the
# package and checks that the desktop entry names its window class. Fails on the first check
# that does not pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/main_window.sh"
pinloom_install_missing
jobs=$(nproc)
out="$root/build-package"

# The same time stamp in both builds: the last commit's, or the release day outside a clone.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date -u -d 2026-12-22 +%s)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(cd "$root" && dpkg-buildflags --get CPPFLAGS)
cxxflags=$(cd "$root" && dpkg-buildflags --get CXXFLAGS)
ldflags=$(cd "$root" && dpkg-buildflags --get LDFLAGS)

build_package() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  # The file prefix maps keep the source and build folders out of the objects.
  CXXFLAGS="$cppflags $cxxflags -ffile-prefix-map=$root=. -ffile-prefix-map=$dir=." \
    LDFLAGS="$ldflags" \
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DPINLOOM_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr >"$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
  cmake --build "$dir" -j "$jobs" >"$dir.log" 2>&1 || { tail -n 60 "$dir.log"; return 1; }
  (cd "$dir" && cpack -G DEB) >"$dir.log" 2>&1 || { tail -n 60 "$dir.log"; return 1; }
}

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

echo "== building the package"
build_package "$out/a"
debs=("$out"/a/pinloom_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $out/a"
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
[ -n "$catalog" ] && zgrep -q '<id>org.example.Pinloom</id>' "$catalog" ||
  fail "appstreamcli compose left the component out of the catalog"

echo "== man --warnings"
report=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man -l --warnings "$tree/man/man1/pinloom.1.gz" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man: $report"

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"

echo "== apt-get install -s"
apt-get install -s "$deb" >"$check/apt.log" 2>&1 || { cat "$check/apt.log"; fail "apt-get cannot install it"; }
grep -q '^Inst pinloom ' "$check/apt.log" || { cat "$check/apt.log"; fail "apt-get would not install pinloom"; }

echo "== second build, compared byte for byte"
build_package "$out/b"
cmp "$out/a/app/pinloom" "$out/b/app/pinloom" || fail "the two builds' binaries differ"
cmp "$deb" "$out/b/$(basename "$deb")" || fail "the two builds' packages differ"

echo "== the installed program in a real window"
tester="$root/build/tests/ui/real_window_test"
if [ ! -x "$tester" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" -j "$jobs" --target real_window_test >/dev/null
fi
# Each run has a session bus of its own, whatever the machine has installed.
HOME="$check/home" XDG_RUNTIME_DIR="$check/runtime" LC_ALL=C.UTF-8 dbus-run-session -- \
  xvfb-run -a -s "-screen 0 1024x768x24" "$tester" "$check/root/usr/bin/pinloom"
# ... and does the whole job by keyboard, ending with 退出 and exit code 0.
dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" \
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
class=$(HOME="$check/home" XDG_RUNTIME_DIR="$check/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$(declare -f pinloom_main_window window_class); window_class '$check/root/usr/bin/pinloom'" 2>/dev/null)
entry=$(sed -n 's/^StartupWMClass=//p' "$tree/applications/org.example.Pinloom.desktop")
[ -n "$class" ] && [ "$class" = "$entry" ] ||
  fail "StartupWMClass=$entry but the window's class is '$class'"
echo "$class"
echo "== package checks passed"
