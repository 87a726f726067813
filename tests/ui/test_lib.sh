# shellcheck shell=bash
# Sourced by the real-program test scripts.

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
