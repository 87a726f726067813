#!/usr/bin/env bash
# The real program in a real X server (run under xvfb-run), started in the C locale under a file
# size limit below the program's size, with HOME in a temporary folder: the save dialog and the
# replace question come up in Chinese, the save fails with an error box instead of killing the
# program, the old file stays as it was, no temporary file is left, nothing appears in HOME, and
# the program still ends with status 0 when it is closed.
#   save_under_size_limit_test.sh PROGRAM [SCREENSHOT_FOLDER]
set -u
exe=$(realpath "$1")
shots=${2:-}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png"; }

alive() { kill -0 "$1" 2>/dev/null; }
# Ends the test when a dialog or a state does not come, with the windows there are.
lost() {
  echo "FAILED: $1 (the windows: $(pinloom_describe_windows | paste -sd ';'))"
  exit 1
}

mkdir "$work/home" "$work/folder"
printf 'the old program\r\n' >"$work/folder/kept.src"
cp "$work/folder/kept.src" "$work/old"
# The buttons are found by role and name on the accessibility bus.
pinloom_start_accessibility_bus || lost "no accessibility bus"
(
  cd "$work/folder" || exit 2
  ulimit -f 1  # 1024 bytes; the assembly program has 1327
  exec env -u XDG_CONFIG_HOME -u LANGUAGE LC_ALL=C HOME="$work/home" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe"
) &
pid=$!

main=$(pinloom_wait_for 20 "the window" pinloom_window_named '^Pinloom$') || {
  if alive "$pid"; then state="running"; else wait "$pid"; state="ended with status $?"; fi
  lost "the window appears within 20 s (the program: $state)"
}
click() {  # click NAME: the program's push button
  pinloom_click_control "$main" "$pid" "push button" "$1" || lost "no button $1 to click"
}
click 汇编语言
click 另存为...
title="另存为"  # Qt's "Save As" in Chinese
dialog=$(pinloom_wait_for 20 "the save dialog" pinloom_dialog "$main" "$title") ||
  lost "no save dialog of the window titled $title (Qt's Chinese)"
echo "ok: the save dialog opens, titled $title"
pinloom_wait_for 20 "the save dialog to take the keyboard" pinloom_focus_is "$dialog" ||
  lost "the save dialog does not take the keyboard"
shot save-dialog
xdotool type --delay 20 "$work/folder/kept.src"
xdotool key Return
# The replace question has the dialog's title; answer yes (Alt+Y, its mnemonic).
question=$(pinloom_wait_for 20 "the replace question" pinloom_dialog "$dialog" "$title") ||
  lost "no replace question of the save dialog titled $title"
echo "ok: the replace question is asked, titled $title"
pinloom_wait_for 20 "the replace question to take the keyboard" pinloom_focus_is "$question" ||
  lost "the replace question does not take the keyboard"
shot replace-question
xdotool key alt+y
# The error box: a dialog of the window titled with the program's file name (its text is checked
# by the window tests).
errorbox=$(pinloom_wait_for 20 "the error box" pinloom_dialog "$main" pinloom) ||
  lost "no error box of the window titled pinloom"
echo "ok: an error box appears"
check "the program lives on under the size limit" alive "$pid"
pinloom_wait_for 20 "the error box to take the keyboard" pinloom_focus_is "$errorbox" ||
  lost "the error box does not take the keyboard"
shot error-box
xdotool key Return
pinloom_wait_for 20 "the error box to close" pinloom_window_gone "$errorbox" ||
  lost "the error box stays open after Return"
check "the old file is byte for byte as it was" cmp -s "$work/folder/kept.src" "$work/old"
check "no temporary file is left" test "$(ls -A "$work/folder")" = kept.src
check "nothing is written to HOME" test -z "$(ls -A "$work/home")"
click 退出
status=
if pinloom_wait_for 20 "the program to end after 退出" pinloom_process_gone "$pid"; then
  wait "$pid"
  status=$?
fi
pid_left=$pid
pid=
check "the program ends with status 0 (got ${status:-none})" test "${status:-x}" = 0
[ -z "$status" ] && kill "$pid_left" 2>/dev/null
echo "$failures failed"
[ "$failures" -eq 0 ]
