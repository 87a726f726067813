#!/usr/bin/env bash
# Runs a test with a home, runtime and configuration folder of its own and under a session bus of
# its own, so that it reaches nothing of the machine's user and its result does not depend on
# which desktop services are installed (with dbus-x11, Qt would otherwise autolaunch a bus and
# write to HOME). The machine's display is left out too: the services the bus starts (the
# accessibility bus launcher) would otherwise publish themselves on it, where tests running side
# by side find each other's.
# The folders are removed afterwards; the test's exit status is kept.
#   own_session.sh COMMAND [ARGUMENT...]
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-session.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
  -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  dbus-run-session -- "$@"
