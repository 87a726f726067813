#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, one 1024 x 768 screen of 24 bits unless
# PINLOOM_XVFB_SCREEN says otherwise, reached only with this run's cookie) and ends the server
# afterwards; the command's exit status is kept. The server picks a free display itself
# (-displayfd) and says which once it listens, so that servers started side by side never take the
# same number, as a number chosen from the lock files in /tmp can (xvfb-run -a).
#   own_display.sh COMMAND [ARGUMENT...]
set -u
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-display.XXXXXX") || exit 2
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cookie=$(mcookie)
# The server takes every cookie in its file whatever display it names; a client looks its display up.
: >"$work/server"
: >"$work/display"
xauth -q -f "$work/server" add :0 . "$cookie"
# No reset each time the short-lived clients (xdotool, the bus launcher) leave it with none.
# shellcheck disable=SC2086 # the screen's words
Xvfb -displayfd 3 -screen 0 ${PINLOOM_XVFB_SCREEN:-1024x768x24} -nolisten tcp -noreset \
  -auth "$work/server" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
# The number is written, with a newline, once the server accepts connections.
reported() { [ "$(wc -l <"$work/display")" -ge 1 ]; }
settled() { reported || pinloom_process_gone "$server"; }
if ! pinloom_wait_for 60 "Xvfb to report its display" settled || ! reported; then
  echo "own_display.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 2
fi
display=:$(head -n 1 "$work/display")
export DISPLAY=$display XAUTHORITY=$work/client
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$display" . "$cookie"
"$@"
status=$?
# What the server said, for a failure's reader.
[ "$status" -eq 0 ] || sed "s/^/Xvfb $display: /" "$work/xvfb.log" >&2
(exit "$status")
