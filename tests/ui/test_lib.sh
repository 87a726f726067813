# shellcheck shell=bash
# Sourced by the real-program test scripts (and by scripts/main_window.sh).

# Points HOME and the desktop's folders into the test's folder WORK, so that nothing the program,
# its dialogs or the desktop services write lands outside it.
pinloom_private_folders() {  # pinloom_private_folders WORK
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_CACHE_HOME=$1/cache
  export XDG_DATA_HOME=$1/data XDG_STATE_HOME=$1/state XDG_RUNTIME_DIR=$1/runtime
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Runs COMMAND and says "ok" or "FAILED" with DESCRIPTION; failures counts the failed ones.
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Runs COMMAND every 50 ms until it succeeds, for at most SECONDS (a whole number) of the clock,
# however slowly the machine runs; on time-out says what it waited for on standard error and
# fails. COMMAND runs in this shell, so the variables it sets are kept, and its output is
# passed on: one that prints only when it succeeds can hand back what it found, as in
# id=$(pinloom_wait_for 10 "the window" pinloom_window_named '^Pinloom$'). COMMAND must return
# promptly; it is not interrupted.
pinloom_wait_for() {  # pinloom_wait_for SECONDS DESCRIPTION COMMAND...
  local seconds=$1 what=$2 start now
  shift 2
  start=${EPOCHREALTIME//[!0-9]/}
  while :; do
    "$@" && return 0
    now=${EPOCHREALTIME//[!0-9]/}
    if [ $((now - start)) -ge $((seconds * 1000000)) ]; then
      echo "timed out after $seconds s waiting for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Prints the id of the first visible X window whose name matches REGEX; fails when there is none.
pinloom_window_named() {  # pinloom_window_named REGEX
  local window
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && echo "$window"
}

# True once process PID has ended.
pinloom_process_gone() {  # pinloom_process_gone PID
  ! kill -0 "$1" 2>/dev/null
}

# True when window WINDOW is a dialog (_NET_WM_WINDOW_TYPE_DIALOG) transient for window OWNER and
# titled TITLE (_NET_WM_NAME, read as UTF-8 whatever the locale).
pinloom_is_dialog() {  # pinloom_is_dialog WINDOW OWNER TITLE
  local properties
  properties=$(LC_ALL=C.UTF-8 xprop -id "$1" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_NAME 2>/dev/null) ||
    return 1
  grep -qx "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$2")" <<<"$properties" &&
    grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<"$properties" &&
    grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$3\"" <<<"$properties"
}

# Prints the id of the visible dialog that is transient for window OWNER and titled TITLE; fails
# when there is none. A dialog is known by what it is, never by being the newest window: a line
# edit's completer pops up a window of its own too.
pinloom_dialog() {  # pinloom_dialog OWNER TITLE
  local class window
  # Among the owner's program's windows (xdotool's name match reads WM_NAME, which is in the
  # program's locale; the class is plain ASCII).
  class=$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*$/\1/p')
  [ -n "$class" ] || return 1
  for window in $(xdotool search --onlyvisible --classname "^${class//./\\.}\$" 2>/dev/null); do
    if pinloom_is_dialog "$window" "$1" "$2"; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# True when the keyboard (the X input focus) is on window WINDOW.
pinloom_focus_is() {  # pinloom_focus_is WINDOW
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Gives window WINDOW the keyboard, as a window manager would, and waits until it has it (up to
# 20 s).
pinloom_focus() {  # pinloom_focus WINDOW
  xdotool windowfocus "$1" 2>/dev/null
  pinloom_wait_for 20 "the keyboard on window $1" pinloom_focus_is "$1"
}

# True once window WINDOW is no longer shown (unmapped or destroyed).
pinloom_window_gone() {  # pinloom_window_gone WINDOW
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Asks the session bus for the accessibility bus, which starts it; a program started afterwards
# with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 shows its controls there.
pinloom_start_accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
}

# Prints "X Y", the centre of the showing control of process PID with the accessible role ROLE
# ("push button", "text", "frame") and name NAME, in its window's coordinates; fails when there
# is none.
pinloom_control_centre() {  # pinloom_control_centre PID ROLE NAME
  /usr/bin/python3 "${BASH_SOURCE[0]%/*}/control_centre.py" "$@"
}

# Clicks the centre of the control of process PID in window WINDOW with role ROLE and name NAME,
# found on the accessibility bus (up to 20 s).
pinloom_click_control() {  # pinloom_click_control WINDOW PID ROLE NAME
  local window=$1 centre
  shift
  centre=$(pinloom_wait_for 20 "the $2 $3 on the accessibility bus" pinloom_control_centre "$@") ||
    return 1
  # shellcheck disable=SC2086 # "X Y"
  xdotool mousemove --window "$window" $centre click 1
}

# One line for each visible window: its id, type, the window it is transient for and its title;
# for a failure's message.
pinloom_describe_windows() {
  local window
  for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_NAME 2>/dev/null |
      sed -e 's/^[^=:]*[=:] *//' -e 's/_NET_WM_WINDOW_TYPE_//g' -e 's/window id # //' |
      paste -sd ' ' | sed "s/^/$(printf '0x%x' "$window"): /"
  done
}

# Takes a picture of window WINDOW into FILE; true when it is the same as the one taken the time
# before (the window has been drawn and holds still).
pinloom_picture_still() {  # pinloom_picture_still WINDOW FILE
  local previous=$2.previous.png
  if [ -f "$2" ]; then cp "$2" "$previous"; fi
  import -window "$1" "$2" 2>/dev/null || return 1
  [ -f "$previous" ] && [ "$(compare -metric AE "$previous" "$2" null: 2>&1)" = 0 ]
}

# Leaves in FILE a picture of window WINDOW once two in a row are the same (up to 20 s).
pinloom_still_picture() {  # pinloom_still_picture WINDOW FILE
  local status=0
  rm -f "$2" "$2.previous.png"
  pinloom_wait_for 20 "a still picture of window $1" pinloom_picture_still "$1" "$2" || status=1
  rm -f "$2.previous.png"
  return "$status"
}
