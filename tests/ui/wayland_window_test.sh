#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless, in a private runtime folder): what
# the client asks of the compositor, read from its protocol log (WAYLAND_DEBUG=client). The main
# toplevel has min size = max size, the title "Pinloom" and the app id org.example.Pinloom; every
# message box is a toplevel whose parent is the main window's (through DIALOGS_TEST). Without a
# compositor, and without the platform plugin, the program says why in one line.
#   wayland_window_test.sh PROGRAM DIALOGS_TEST
set -u
exe=$(realpath "$1")
dialogs_test=$(realpath "$2")
work=$(mktemp -d)
compositor=""
client=""
cleanup() {
  [ -n "$client" ] && kill "$client" 2>/dev/null
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

mkdir -m 700 "$work/runtime"
mkdir "$work/home"
base_env=(env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8)

# No compositor to talk to: Qt's reason, in the one line.
"${base_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none "$exe" >"$work/out" 2>"$work/err"
status=$?
prefix="$(basename "$exe"): cannot start the window system (platform 'wayland'): "
check "no compositor: exit status 1 (got $status)" test "$status" -eq 1
check "no compositor: one line, Qt's reason after the prefix: $(cat "$work/err")" \
  test "$(wc -l <"$work/err")" -eq 1 -a "${#prefix}" -lt "$(wc -c <"$work/err")"
check "no compositor: the line begins with the prefix" grep -qF "$prefix" "$work/err"

# No platform plugin: a copy of the program whose qt.conf points at an empty plugin folder.
mkdir -p "$work/bare/plugins"
cp "$exe" "$work/bare/"
printf '[Paths]\nPlugins = plugins\n' >"$work/bare/qt.conf"
"${base_env[@]}" QT_QPA_PLATFORM=wayland "$work/bare/$(basename "$exe")" >"$work/out" 2>"$work/err"
status=$?
expected="${prefix}Could not find the Qt platform plugin \"wayland\" in \"\""
check "no plugin: exit status 1 (got $status)" test "$status" -eq 1
check "no plugin: one line: $expected" test "$(cat "$work/err")" = "$expected"

if ! command -v weston >/dev/null; then
  echo "FAILED: weston is not installed"
  exit 1
fi
"${base_env[@]}" weston --backend=headless-backend.so --use-pixman --socket=pinloom-test \
  --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
if ! pinloom_wait_for 10 "weston's socket" test -S "$work/runtime/pinloom-test"; then
  cat "$work/weston.log"
  echo "FAILED: weston did not open its socket within 10 s"
  exit 1
fi
wl_env=("${base_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pinloom-test WAYLAND_DEBUG=client)
# In the sanitizer build: libwayland-client, and a library that the Wayland plugin unloads before
# the leak check, leave allocations behind at exit that no suppression can name (the second has
# no module left), so leaks are not checked in the Wayland clients.
if [ -n "${ASAN_OPTIONS:-}" ]; then wl_env+=(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"); fi

# The toplevels a log creates, as it names them (xdg_toplevel@N; libwayland 1.23 writes
# xdg_toplevel#N), and what was asked for them.
requests() {  # requests LOG TOPLEVEL REQUEST: the argument lists of each such request
  sed -n "s/^.* -> $2\.$3(\(.*\))\$/\1/p" "$1"
}
toplevels() {
  sed -n 's/^.*get_toplevel(new id \(xdg_toplevel[@#][0-9]*\)).*$/\1/p' "$1"
}

"${wl_env[@]}" "$exe" >"$work/out" 2>"$work/program.log" &
client=$!
# The window is up once the compositor's first configure has been acknowledged.
check "program: the compositor's first configure is acknowledged" \
  pinloom_wait_for 30 "the compositor's first configure to be acknowledged" \
  grep -q 'ack_configure' "$work/program.log"
kill "$client" 2>/dev/null
wait "$client" 2>/dev/null
client=""
log="$work/program.log"
main=$(toplevels "$log")
check "program: one toplevel was created (got $(wc -w <<<"$main"))" test "$(wc -w <<<"$main")" -eq 1
if [ "$(wc -w <<<"$main")" -eq 1 ]; then
  title=$(requests "$log" "$main" set_title)
  app_id=$(requests "$log" "$main" set_app_id)
  min=$(requests "$log" "$main" set_min_size)
  max=$(requests "$log" "$main" set_max_size)
  check "program: title \"Pinloom\" (got $title)" test "$title" = '"Pinloom"'
  check "program: app id org.example.Pinloom (got $app_id)" test "$app_id" = '"org.example.Pinloom"'
  # Qt 6.8 sends the sizes again once its decorations are added: each time min equals max.
  check "program: each min size equals the max size sent with it (min $min, max $max)" \
    test -n "$min" -a "$min" = "$max"
  check "program: no size is 0, 0 ($min)" test -z "$(grep -x '0, 0' <<<"$min")"
fi

# Message boxes from the window: each one's toplevel has the main toplevel as its parent.
"${wl_env[@]}" timeout 60 "$dialogs_test" >"$work/out" 2>"$work/dialogs.log"
status=$?
cat "$work/out"
check "dialogs test passed (status $status)" test "$status" -eq 0
log="$work/dialogs.log"
# The main toplevel is the one titled Pinloom (the boxes take the test program's name).
main=
for toplevel in $(toplevels "$log" | sort -u); do
  [ "$(requests "$log" "$toplevel" set_title)" = '"Pinloom"' ] && main=$toplevel
done
check "dialogs: a toplevel titled Pinloom (got ${main:-none})" test -n "$main"
# Ids of destroyed objects are reused, so each box is read up to its own destruction: the
# toplevels after the first, in order, each with the parent it was given.
boxes=$(awk -v main="$main" '
  /get_toplevel\(new id xdg_toplevel[@#]/ {
    match($0, /xdg_toplevel[@#][0-9]+/); id = substr($0, RSTART, RLENGTH)
    if (id != main || seenMain) { count++; parent[count] = "none"; current[id] = count }
    if (id == main) seenMain = 1
  }
  / -> xdg_toplevel[@#][0-9]+\.set_parent\(/ {
    match($0, /xdg_toplevel[@#][0-9]+/); id = substr($0, RSTART, RLENGTH)
    if (id in current) { p = $0; sub(/.*set_parent\(/, "", p); sub(/\).*/, "", p); parent[current[id]] = p }
  }
  / -> xdg_toplevel[@#][0-9]+\.destroy\(/ {
    match($0, /xdg_toplevel[@#][0-9]+/); delete current[substr($0, RSTART, RLENGTH)]
  }
  END { for (i = 1; i <= count; i++) print parent[i] }' "$log")
shown=$(sed -n 's/^wayland_dialogs_test: \([0-9]*\) boxes shown$/\1/p' "$log")
check "dialogs: as many box toplevels as boxes shown (${shown:-none}: $(wc -w <<<"$boxes"))" \
  test -n "$shown" -a "$(wc -w <<<"$boxes")" = "$shown"
for parent in $boxes; do
  check "dialogs: a box's parent is the main toplevel $main (got $parent)" test "$parent" = "$main"
done
echo "$failures failed"
[ "$failures" -eq 0 ]
