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
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Nothing the program or its dialogs write may land outside the test's folder.
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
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
main=$(pinloom_wait_for 30 "a visible window named Pinloom" pinloom_window_named '^Pinloom$') ||
  fail "no window named Pinloom"
pinloom_focus "$main" || fail "the window does not take the keyboard"

keys() { xdotool key --delay 40 "$@"; }

# True once PATH has been written and window DIALOG is no longer shown.
saved_and_closed() {  # saved_and_closed PATH DIALOG
  [ -s "$1" ] && pinloom_window_gone "$2"
}

# Waits for the save dialog (the window's dialog titled 另存为, Qt's Chinese) to take the keyboard,
# types the path into it and waits for the file.
save_as() {
  local path=$1 dialog
  dialog=$(pinloom_wait_for 20 "the save dialog" pinloom_dialog "$main" 另存为) ||
    fail "no save dialog: $(pinloom_describe_windows | paste -sd ';')"
  pinloom_wait_for 20 "the save dialog to take the keyboard" pinloom_focus_is "$dialog" ||
    fail "the save dialog does not take the keyboard"
  keys ctrl+a
  xdotool type --delay 20 "$path"
  keys Return
  pinloom_wait_for 20 "$path to be saved and the save dialog to close" \
    saved_and_closed "$path" "$dialog" || fail "nothing saved to $path, or the save dialog stays open"
  # There is no window manager here to give the keyboard back to the window.
  pinloom_focus "$main" || fail "the window does not take the keyboard back"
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
# shellcheck disable=SC2018,SC2019 # ASCII letters in every locale
iconv -f GBK -t UTF-8 "$golden/default.src" | tr a-z A-Z | iconv -f UTF-8 -t GBK >"$work/upper.src"
cmp "$work/out/program.src" "$work/upper.src" ||
  fail "the saved assembly program is not the golden one upper-cased"

# 关于, then 退出.
keys Tab Return Tab Return
pinloom_wait_for 20 "the program to end after 退出" pinloom_process_gone "$pid" ||
  fail "the program is still running after 退出"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "ok: C and upper-cased assembly programs saved, About shown and the program left by keys alone"
