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
pinloom_wait_for 5 "openbox to manage the screen" wm_running ||
  fail "openbox does not start: $(cat "$work/openbox.log")"

"$program" &
pid=$!
main=$(pinloom_wait_for 5 "a visible window named Pinloom" pinloom_window_named '^Pinloom$') ||
  fail "no window named Pinloom"

keys() { xdotool key --delay 30 "$@"; }
name_of() { xdotool getwindowname "$1" 2>/dev/null || echo "?"; }

# The window the keyboard is on, noted in $seen; true when it is $1.
seen=
focus_is() {
  seen=$(xdotool getwindowfocus 2>/dev/null) && [ "$seen" = "$1" ]
}
# True when the keyboard is on a window of the program other than those given.
focus_on_another() {
  seen=$(xdotool getwindowfocus 2>/dev/null) || return 1
  local old
  for old in "$@"; do [ "$seen" = "$old" ] && return 1; done
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$seen"
}

# Waits until the keyboard is on window $1; names what just happened ($2) when it is not.
focus_on() {
  pinloom_wait_for 5 "the keyboard on window $1 after $2" focus_is "$1" ||
    fail "$2: the keyboard is on window $seen ($(name_of "$seen")), not on $1 ($(name_of "$1"))"
}

# Waits for a window of the program other than those given to take the keyboard; prints its id.
new_dialog() {
  local what=$1
  shift
  pinloom_wait_for 5 "$what to take the keyboard" focus_on_another "$@" ||
    fail "$what does not open and take the keyboard"
  echo "$seen"
}

# The doubled centre "x y" of window $1's frame: its client area grown by _NET_FRAME_EXTENTS.
frame_centre2() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  [ -n "$b" ] || fail "window $1 ($(name_of "$1")) has no frame"
  echo "$((2 * (x - l) + w + l + r)) $((2 * (y - t) + h + t + b))"
}

# Dialog $1 must sit over the centre of window $2's frame, within 4 px each way.
centred() {
  local dialog owner dx dy ox oy
  dialog=$(frame_centre2 "$1") || exit 1
  owner=$(frame_centre2 "$2") || exit 1
  read -r dx dy <<<"$dialog"
  read -r ox oy <<<"$owner"
  local offx=$((dx - ox)) offy=$((dy - oy))
  if [ "${offx#-}" -gt 8 ] || [ "${offy#-}" -gt 8 ]; then
    fail "$3 sits ($((offx / 2)),$((offy / 2))) px off the centre of its parent"
  fi
}

focus_on "$main" "the program's start"

# Message box: a count above 255 in the field of timer 0 (a click there selects it all).
xdotool mousemove --window "$main" 180 474 click 1
xdotool type --delay 30 999
box=$(new_dialog "the message box for a count of 999" "$main")
centred "$box" "$main" "the message box"
keys Return
focus_on "$main" "closing the message box"
# Back in the count, now 255: emptied and typed again, it gives the message again.
keys End BackSpace BackSpace BackSpace
xdotool type --delay 30 999
box=$(new_dialog "the message box after the count is typed again" "$main")
keys Return
focus_on "$main" "closing the message box again"

# C 语言 (clicked), then Tab Tab to 另存为...; the save dialog, cancelled, and opened again.
xdotool mousemove --window "$main" 560 498 click 1
keys Tab Tab Return
save=$(new_dialog "the save dialog" "$main")
centred "$save" "$main" "the save dialog"
keys Escape
focus_on "$main" "cancelling the save dialog"
keys Return
save=$(new_dialog "the save dialog opened again after a cancel" "$main")

# Error box: a folder in the path that is a file.
: >"$work/out/file"
keys ctrl+a
xdotool type --delay 5 "$work/out/file/program.c"
keys Return
box=$(new_dialog "the error box of a save that cannot create its file" "$main" "$save")
centred "$box" "$main" "the error box"
keys Return
focus_on "$main" "closing the error box"
keys Return
save=$(new_dialog "the save dialog opened again after the error box" "$main")

# The first save makes the file; the replace question comes after.
target=$work/out/program.c
keys ctrl+a
xdotool type --delay 5 "$target"
keys Return
focus_on "$main" "the first save"
saved() { [ -s "$target" ]; }
pinloom_wait_for 5 "$target to be saved" saved ||
  fail "nothing saved to $target: $(ls -A "$work/out")"

for round in $(seq 20); do
  touch -d '2000-01-01' "$target"
  keys Return
  save=$(new_dialog "the save dialog of round $round" "$main")
  keys ctrl+a
  xdotool type --delay 5 "$target"
  keys Return
  question=$(new_dialog "the replace question of round $round" "$main" "$save")
  if [ "$round" -eq 1 ]; then
    centred "$question" "$save" "the replace question"
    # 否 leaves the save dialog open with the keyboard in its name field, where Enter asks again.
    keys n
    focus_on "$save" "answering 否 to the replace question"
    keys Return
    question=$(new_dialog "the replace question asked again" "$main" "$save")
  fi
  keys y
  focus_on "$main" "answering 是 to the replace question in round $round"
  replaced() { [ "$(stat -c %Y "$target")" -gt 946771200 ]; }
  pinloom_wait_for 5 "round $round to replace $target" replaced ||
    fail "round $round did not replace $target"
done
# The last round gave the keyboard back to 另存为... too.
keys Return
save=$(new_dialog "the save dialog after twenty replacements" "$main")
keys Escape
focus_on "$main" "cancelling the last save dialog"
kill -0 "$pid" || fail "the program has ended"
echo "ok: focus back after every dialog, dialogs centred, twenty replacements"
