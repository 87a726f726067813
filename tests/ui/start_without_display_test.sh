#!/usr/bin/env bash
# The real program started where no display can be opened (DISPLAY unset, or naming a display
# that does not exist): one line on standard error that says which, exit status 1, no signal and
# no core file.
#   start_without_display_test.sh PROGRAM
set -u
exe=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# A display number with no server behind it.
free=4711
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

for display in "" ":$free"; do
  mkdir -p "$work/run" "$work/home"
  # An abort would leave a core file in the working folder, as far as the system writes them.
  (
    cd "$work/run" || exit 2
    ulimit -c unlimited 2>/dev/null
    exec env -i PATH="$PATH" HOME="$work/home" ${display:+DISPLAY="$display"} "$exe"
  ) >"$work/out" 2>"$work/err"
  status=$?
  case $display in
    "") expected="$(basename "$exe"): cannot open a display: DISPLAY is not set" ;;
    *) expected="$(basename "$exe"): cannot open display '$display'" ;;
  esac
  name="DISPLAY=${display:-(unset)}"
  check "$name: exit status 1 (got $status)" test "$status" -eq 1
  check "$name: one line on standard error: $expected" \
    test "$(cat "$work/err")" = "$expected" -a "$(wc -l <"$work/err")" -eq 1
  check "$name: nothing on standard output" test ! -s "$work/out"
  check "$name: no core file" test -z "$(ls -A "$work/run")"
  rm -rf "$work/run" "$work/home"
done
echo "$failures failed"
[ "$failures" -eq 0 ]
