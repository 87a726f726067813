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
