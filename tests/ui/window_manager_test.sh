#!/usr/bin/env bash
# The real program under a window manager (openbox), by keyboard: after each modal dialog (message
# box, error box, save dialog, replace question) closes, the keyboard is back on the control that
# had it, which the next key press proves; each dialog sits over the centre of its parent's
# frame; twenty saves over an existing file in a row. Run under xvfb-run.
# usage: window_manager_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-wm.XXXXXX")
pid=
wm=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Nothing the window manager, the program or its dialogs write may land outside the test's folder.
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
pinloom_private_folders "$work"
mkdir -p "$work/out"
export LC_ALL=C.UTF-8

# To standard error, so that a failure inside $(...) is seen too.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
pinloom_wait_for 20 "openbox to manage the screen" wm_running ||
  fail "openbox does not start: $(cat "$work/openbox.log")"

# The controls clicked are found by role and name on the accessibility bus.
pinloom_start_accessibility_bus || fail "no accessibility bus"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
main=$(pinloom_wait_for 20 "a visible window named Pinloom" pinloom_window_named '^Pinloom$') ||
  fail "no window named Pinloom"

keys() { xdotool key --delay 30 "$@"; }
name_of() { xdotool getwindowname "$1" 2>/dev/null || echo "?"; }

# The window the keyboard is on, noted in $seen; true when it is $1.
seen=
focus_is() {
  seen=$(xdotool getwindowfocus 2>/dev/null) && [ "$seen" = "$1" ]
}
# Waits until the keyboard is on window $1; names what just happened ($2) when it is not.
focus_on() {
  pinloom_wait_for 20 "the keyboard on window $1 after $2" focus_is "$1" ||
    fail "$2: the keyboard is on window $seen ($(name_of "$seen")), not on $1 ($(name_of "$1"))"
}

# Waits for the dialog of window OWNER titled TITLE, known by what it is (its type, the window it
# is transient for, its title) and never by being new, to take the keyboard; prints its id.
dialog_of() {  # dialog_of WHAT OWNER TITLE
  local dialog
  dialog=$(pinloom_wait_for 20 "$1" pinloom_dialog "$2" "$3") ||
    fail "$1 does not open (a dialog of window $2 titled $3; the windows: $(pinloom_describe_windows | paste -sd ';'))"
  pinloom_wait_for 20 "$1 to take the keyboard" focus_is "$dialog" ||
    fail "$1 does not take the keyboard, which is on window $seen ($(name_of "$seen"))"
  echo "$dialog"
}
# Waits until dialog $1 has closed; $2 names it.
closed() {
  pinloom_wait_for 20 "$2 to close" pinloom_window_gone "$1" || fail "$2 stays open"
}
# The program's message boxes are titled with its file name; the save dialog and the replace
# question with Qt's Chinese "Save As".
box_title=pinloom
save_title=另存为
# Clicks the control of the window with accessible role $1 and name $2.
click() {
  pinloom_click_control "$main" "$pid" "$1" "$2" || fail "no $1 $2 to click"
}

# The doubled centre "x y" of window $1's frame: its client area grown by _NET_FRAME_EXTENTS;
# fails while the window manager has not framed it.
frame_centre2() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1") || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  [ -n "$b" ] || return 1
  echo "$((2 * (x - l) + w + l + r)) $((2 * (y - t) + h + t + b))"
}

# True when window $1's frame sits over the centre of window $2's, within 4 px each way; the
# offset is left in $offset.
offset=
centred_over() {
  local dialog owner dx dy ox oy
  offset="no frame"
  dialog=$(frame_centre2 "$1") || return 1
  owner=$(frame_centre2 "$2") || return 1
  read -r dx dy <<<"$dialog"
  read -r ox oy <<<"$owner"
  local offx=$((dx - ox)) offy=$((dy - oy))
  offset="$((offx / 2)),$((offy / 2))"
  [ "${offx#-}" -le 8 ] && [ "${offy#-}" -le 8 ]
}
# Dialog $1 must come to sit over the centre of window $2's frame; $3 names it.
centred() {
  pinloom_wait_for 20 "$3 to sit over the centre of its parent" centred_over "$1" "$2" ||
    fail "$3 sits ($offset) px off the centre of its parent"
}

focus_on "$main" "the program's start"

# Message box: a count above 255 in the field of timer 0 (a click there selects it all).
click text "T0DATA 计数值"
xdotool type --delay 30 999
box=$(dialog_of "the message box for a count of 999" "$main" "$box_title")
centred "$box" "$main" "the message box"
keys Return
closed "$box" "the message box"
focus_on "$main" "closing the message box"
# Back in the count, now 255: emptied and typed again, it gives the message again.
keys End BackSpace BackSpace BackSpace
xdotool type --delay 30 999
box=$(dialog_of "the message box after the count is typed again" "$main" "$box_title")
keys Return
closed "$box" "the message box"
focus_on "$main" "closing the message box again"

# C 语言 (clicked), then Tab Tab to 另存为...; the save dialog, cancelled, and opened again.
click "push button" "C 语言"
keys Tab Tab Return
save=$(dialog_of "the save dialog" "$main" "$save_title")
centred "$save" "$main" "the save dialog"
keys Escape
closed "$save" "the save dialog"
focus_on "$main" "cancelling the save dialog"
keys Return
save=$(dialog_of "the save dialog opened again after a cancel" "$main" "$save_title")

# Error box: a folder in the path that is a file.
: >"$work/out/file"
keys ctrl+a
xdotool type --delay 5 "$work/out/file/program.c"
keys Return
closed "$save" "the save dialog"
box=$(dialog_of "the error box of a save that cannot create its file" "$main" "$box_title")
centred "$box" "$main" "the error box"
keys Return
closed "$box" "the error box"
focus_on "$main" "closing the error box"
keys Return
save=$(dialog_of "the save dialog opened again after the error box" "$main" "$save_title")

# The first save makes the file; the replace question comes after.
target=$work/out/program.c
keys ctrl+a
xdotool type --delay 5 "$target"
keys Return
closed "$save" "the save dialog"
focus_on "$main" "the first save"
saved() { [ -s "$target" ]; }
pinloom_wait_for 20 "$target to be saved" saved ||
  fail "nothing saved to $target: $(ls -A "$work/out")"

for round in $(seq 20); do
  touch -d '2000-01-01' "$target"
  keys Return
  save=$(dialog_of "the save dialog of round $round" "$main" "$save_title")
  keys ctrl+a
  xdotool type --delay 5 "$target"
  keys Return
  question=$(dialog_of "the replace question of round $round" "$save" "$save_title")
  if [ "$round" -eq 1 ]; then
    centred "$question" "$save" "the replace question"
    # 否 leaves the save dialog open with the keyboard in its name field, where Enter asks again.
    keys n
    closed "$question" "the replace question"
    focus_on "$save" "answering 否 to the replace question"
    keys Return
    question=$(dialog_of "the replace question asked again" "$save" "$save_title")
  fi
  keys y
  closed "$question" "the replace question"
  closed "$save" "the save dialog"
  focus_on "$main" "answering 是 to the replace question in round $round"
  replaced() { [ "$(stat -c %Y "$target")" -gt 946771200 ]; }
  pinloom_wait_for 20 "round $round to replace $target" replaced ||
    fail "round $round did not replace $target"
done
# The last round gave the keyboard back to 另存为... too.
keys Return
save=$(dialog_of "the save dialog after twenty replacements" "$main" "$save_title")
keys Escape
closed "$save" "the save dialog"
focus_on "$main" "cancelling the last save dialog"
kill -0 "$pid" || fail "the program has ended"
echo "ok: focus back after every dialog, dialogs centred, twenty replacements"
