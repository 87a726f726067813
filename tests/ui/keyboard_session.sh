#!/usr/bin/env bash
# One session of the real program in an X server, by keyboard alone: generate the C program and
# save it, generate the assembly program, upper-case it and save it, show About, exit. Each saved
# file must be the golden program (the assembly one upper-cased). Run under xvfb-run.
# usage: keyboard_session.sh PROGRAM GOLDEN_DIR
set -euo pipefail
program=$1
golden=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-keys.XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Nothing the program or its dialogs write may land outside the test's folder.
source "$(dirname "$0")/test_lib.sh"
pinloom_private_folders "$work"
mkdir -p "$work/out"
export LC_ALL=C.UTF-8

fail() {
  echo "FAILED: $*"
  exit 1
}

"$program" &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Pinloom$' | head -n 1)
[ -n "$main" ] || fail "no window named Pinloom"
timeout 10 xdotool windowfocus --sync "$main" || fail "the window does not take the keyboard"

keys() { xdotool key --delay 40 "$@"; }

# Waits for the save dialog to take the keyboard, types the path into it and waits for the file.
save_as() {
  local path=$1 focus=
  for _ in $(seq 100); do
    focus=$(xdotool getwindowfocus)
    [ "$focus" != "$main" ] && xdotool search --onlyvisible --pid "$pid" | grep -qx "$focus" && break
    focus=
    sleep 0.1
  done
  [ -n "$focus" ] || fail "the save dialog does not take the keyboard"
  keys ctrl+a
  xdotool type --delay 20 "$path"
  keys Return
  for _ in $(seq 100); do
    if [ -s "$path" ] && ! xdotool search --onlyvisible --pid "$pid" | grep -qx "$focus"; then
      # There is no window manager here to give the keyboard back to the window.
      timeout 10 xdotool windowfocus --sync "$main" || fail "the window does not take the keyboard back"
      return 0
    fi
    sleep 0.1
  done
  fail "nothing saved to $path, or the save dialog stays open"
}

# The focus starts on P0.7; backwards past the check box, the package picture, the message
# window, 退出, 关于 and 汇编语言 (转换大写 and 另存为... are disabled) it reaches C 语言.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
# 汇编语言, then 另存为...: 转换大写 is disabled after a C program.
keys Tab Tab Return
save_as "$work/out/program.c"
cmp "$work/out/program.c" "$golden/default.c" || fail "the saved C program is not the golden one"

# Back to 汇编语言, then 转换大写 and 另存为...
keys shift+Tab Return Tab Return Tab Return
save_as "$work/out/program.src"
iconv -f GBK -t UTF-8 "$golden/default.src" | tr a-z A-Z | iconv -f UTF-8 -t GBK >"$work/upper.src"
cmp "$work/out/program.src" "$work/upper.src" ||
  fail "the saved assembly program is not the golden one upper-cased"

# 关于, then 退出.
keys Tab Return Tab Return
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after 退出"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "ok: C and upper-cased assembly programs saved, About shown and the program left by keys alone"
