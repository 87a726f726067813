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
# The program's visible windows whose title (_NET_WM_NAME, UTF-8 in any locale) is $1; all of
# them when $1 is empty.
windows_titled() {
  local id
  for id in $(xdotool search --onlyvisible --class pinloom 2>/dev/null); do
    if [ -z "$1" ] ||
      [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
      echo "$id"
    fi
  done
}
# The last of the windows titled $1 other than those listed in $2 (one a line); fails when there
# is none.
other_window() {
  local id
  id=$(windows_titled "$1" | grep -vxF -e "${2:-none}" | tail -1)
  [ -n "$id" ] && echo "$id"
}
# Waits up to 20 s for a window titled $1 other than those listed in $2; prints its id.
wait_window() {
  local what="a window of the program${1:+ titled $1}${2:+ other than $(echo "$2" | tr '\n' ' ')}"
  pinloom_wait_for 20 "$what" other_window "$1" "${2:-}"
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png"; }

alive() { kill -0 "$1" 2>/dev/null; }

mkdir "$work/home" "$work/folder"
printf 'the old program\r\n' >"$work/folder/kept.src"
cp "$work/folder/kept.src" "$work/old"
(
  cd "$work/folder" || exit 2
  ulimit -f 1  # 1024 bytes; the assembly program has 1327
  exec env -u XDG_CONFIG_HOME -u LANGUAGE LC_ALL=C HOME="$work/home" QT_QPA_PLATFORM=xcb "$exe"
) &
pid=$!

main=$(wait_window Pinloom) || {
  if alive "$pid"; then state="running"; else wait "$pid"; state="ended with status $?"; fi
  echo "FAILED: the window appears within 20 s (the program: $state; its visible windows:" \
    "$(windows_titled "" | tr '\n' ' '))"
  exit 1
}
click() {  # click X Y, in the main window's coordinates
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.3
}
click 660 500  # 汇编语言
click 568 532  # 另存为...
title="另存为"  # Qt's "Save As" in Chinese
title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
dialog=$(wait_window "" "$main")
check "the save dialog opens" test -n "$dialog"
check "the save dialog is in Chinese (titled $title, got '$(title_of "$dialog")')" \
  test "$(title_of "$dialog")" = "$title"
shot save-dialog
xdotool type --delay 20 "$work/folder/kept.src"
xdotool key Return
# The replace question has the dialog's title; answer yes (Alt+Y, its mnemonic).
question=$(wait_window "" "$main
$dialog")
check "the replace question is asked in Chinese (got '$(title_of "$question")')" \
  test -n "$question" -a "$(title_of "$question")" = "$title"
shot replace-question
xdotool key alt+y
# The error box: a new window of the program (its text is checked by the window tests).
errorbox=$(wait_window "" "$main
$dialog
$question")
check "an error box appears" test -n "$errorbox"
check "the program lives on under the size limit" alive "$pid"
shot error-box
xdotool key Return
sleep 0.3
check "the old file is byte for byte as it was" cmp -s "$work/folder/kept.src" "$work/old"
check "no temporary file is left" test "$(ls -A "$work/folder")" = kept.src
check "nothing is written to HOME" test -z "$(ls -A "$work/home")"
click 750 532  # 退出
status=
if pinloom_wait_for 10 "the program to end after 退出" pinloom_process_gone "$pid"; then
  wait "$pid"
  status=$?
fi
pid_left=$pid
pid=
check "the program ends with status 0 (got ${status:-none})" test "${status:-x}" = 0
[ -z "$status" ] && kill "$pid_left" 2>/dev/null
echo "$failures failed"
[ "$failures" -eq 0 ]
