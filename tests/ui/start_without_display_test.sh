#!/usr/bin/env bash
# The real program started where no window system can be reached, for every platform a user may
# name in QT_QPA_PLATFORM (or none): one line on standard error that starts with the program's
# name and says what failed (for X, which display, or that DISPLAY is not set), exit status 1, no
# signal and no core file.
#   start_without_display_test.sh PROGRAM TEST_PLATFORM_FOLDER
set -u
exe=$(realpath "$1")
# The test window system (tests/support/test_platform), for a platform that starts without a
# screen as the framebuffer and EGL ones do when their device cannot be opened.
test_platforms=$(realpath "$2")
name=$(basename "$exe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

# A display number with no server behind it.
free=4711
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
: >"$work/stdin"

# platform ("-": not set) | DISPLAY ("-": not set) | what the line must contain. (The framebuffer
# and EGL platforms are left out: they open the machine's console and device nodes; the test
# platform without a screen stands in for them.)
cases="-|-|DISPLAY is not set
-|:$free|display ':$free'
|-|DISPLAY is not set
xcb|-|DISPLAY is not set
xcb|:$free|display ':$free'
xcb;wayland|:$free|display ':$free'
wayland;xcb|:$free|display ':$free'
wayland|-|'wayland'
wayland-egl|-|'wayland-egl'
no-such-platform|-|'no-such-platform'
pinloomtest:noscreen|-|'pinloomtest:noscreen'): "

while IFS='|' read -r platform display wanted; do
  mkdir -p "$work/run" "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  env=(PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")
  [ "$platform" != - ] && env+=(QT_QPA_PLATFORM="$platform")
  [ "$display" != - ] && env+=(DISPLAY="$display")
  [ "${platform#pinloomtest}" != "$platform" ] && env+=(QT_QPA_PLATFORM_PLUGIN_PATH="$test_platforms")
  # An abort would leave a core file in the working folder, as far as the system writes them.
  (
    cd "$work/run" || exit 2
    ulimit -c unlimited 2>/dev/null
    exec env -i "${env[@]}" "$exe" <"$work/stdin"
  ) >"$work/out" 2>"$work/err"
  status=$?
  what="QT_QPA_PLATFORM=${platform/#-/(unset)} DISPLAY=${display/#-/(unset)}"
  line=$(head -1 "$work/err")
  check "$what: exit status 1 (got $status)" test "$status" -eq 1
  check "$what: one line on standard error (got $(wc -l <"$work/err"))" \
    test "$(wc -l <"$work/err")" -eq 1
  check "$what: the line starts with '$name: ' and has \"$wanted\" (got \"$line\")" \
    test "${line#"$name: "}" != "$line" -a "${line#*"$wanted"}" != "$line"
  check "$what: nothing on standard output" test ! -s "$work/out"
  check "$what: no core file" test -z "$(ls -A "$work/run")"
  rm -rf "${work:?}/run" "${work:?}/home" "${work:?}/runtime"
done <<<"$cases"
echo "$failures failed"
[ "$failures" -eq 0 ]
