#!/usr/bin/env bash
# The installer and the installed program under Wine, in an X server (run under xvfb-run), each in
# a fresh Wine prefix of its own: install silently, run the text-fit test on Windows' window
# system, start the installed program, check its client size, take a screenshot; at 96 DPI also
# the whole job by keyboard through the native save dialog, which belongs to the main window,
# shows one file type and proposes the name (the C program and the upper-cased assembly program
# must be the golden ones; the C program is saved once more over the file as the dialog proposes
# it, which the dialog must ask about first, and the assembly program by a bare name into the
# folder of the last save), About, 退出 with exit status 0, and no registry key or settings file of
# the program or of Qt; then, on a Chinese system, the message box and the error box (a read-only
# file saved over), whose pictures are kept beside the window's; then uninstall silently and check
# that nothing is left.
#   wine_session.sh BUILD_DIR GOLDEN_DIR SCREENSHOT_DIR DPI...
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../ui/test_lib.sh
source "$root/tests/ui/test_lib.sh"
build=$1 golden=$2 shots=$3
shift 3
installer=$(ls "$build"/pinloom-*-win64.exe)
probe=$build/tests/windows/window_probe.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-wine.XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  local prefix
  for prefix in "$work"/prefix-*/; do WINEPREFIX=${prefix%/} wineserver -k 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
pinloom_private_folders "$work"
mkdir -p "$shots" "$work/out" "$work/locale"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null ||
  [ -e "$work/locale/zh_CN.UTF-8/LC_CTYPE" ] || { echo "FAILED: no zh_CN.UTF-8"; exit 1; }
export LC_ALL=C.UTF-8 WINEDEBUG=-all LOCPATH=$work/locale
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

fail() {
  echo "FAILED: $*"
  exit 1
}
keys() { xdotool key --delay 60 "$@"; }
winpath() { local p=${1//\//\\}; echo "Z:$p"; }

# Waits (up to 20 s) for the dialog of window OWNER titled TITLE, known by its type, its owner and
# its title, never as the first other window, and prints its id. The native save dialog and its
# replace question take the system's title ("Save", on a Chinese system "保存"), the message and
# error boxes the program's file name.
dialog_of() {  # dialog_of WHAT OWNER TITLE
  pinloom_wait_for 20 "$1" pinloom_dialog "$2" "$3" && return 0
  # To standard error: the caller reads the id from standard output.
  echo "FAILED: no $1 (a dialog of window $2 titled $3; the windows:" \
    "$(pinloom_describe_windows | paste -sd ';'))" >&2
  return 1
}
box_title=pinloom
# Waits until the given windows are no longer shown (up to 20 s).
windows_gone() {
  local window
  for window in "$@"; do
    pinloom_wait_for 20 "window $window to close" pinloom_window_gone "$window" || return 1
  done
}

# Presses the focused button (另存为...) and, in the native save dialog, which must belong to the
# main window (and keep it disabled while open), show its one file type and propose the name
# PROPOSED, types TYPED (nothing: the proposal is taken) and returns; the program must then be
# saved to PATH. With "replace", the dialog must first ask before replacing the file, and is
# told yes.
save_as() {
  local path=$1 typed=$2 proposed=$3 replace=${4:-} dialog question='' shown
  keys Return
  dialog=$(dialog_of "save dialog" "$main" Save) || exit 1
  # Its owner, its file type ("所有文件（*.*）", 9 characters) and its proposed name.
  shown=$(wine "$probe" --dialog Pinloom | tr -d '\r') || fail "no dialog owned by the main window"
  [ "${shown#*|}" = "$proposed|1|9|0" ] ||
    fail "the save dialog shows '$shown', not the name $proposed, one type, its owner disabled"
  # There is no window manager here to hand the keyboard to the new window.
  pinloom_focus "$dialog" || fail "the save dialog does not take the keyboard"
  if [ -n "$typed" ]; then
    keys ctrl+a BackSpace
    xdotool type --delay 30 "$typed"
  fi
  keys Return
  if [ -n "$replace" ]; then
    question=$(dialog_of "question before replacing $path" "$dialog" Save) || exit 1
    pinloom_focus "$question" || fail "the question does not take the keyboard"
    keys y
  fi
  windows_gone "$dialog" ${question:+"$question"} || fail "the save dialog stays open"
  pinloom_wait_for 20 "$path to be written" test -s "$path" || fail "nothing saved to $path"
  pinloom_focus "$main" || fail "the window does not take the keyboard back"
}

session() {
  # The focus starts on P0.7; backwards past the check box, the package picture, the message
  # window, 退出, 关于 and 汇编语言 it reaches C 语言 (as in the Linux keyboard session).
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
  keys Tab Tab
  save_as "$work/out/program.c" "$(winpath "$work/out/program.c")" VOVEda.c
  cmp "$work/out/program.c" "$golden/default.c" || fail "the saved C program is not the golden one"
  # Over the same file once more, as the dialog proposes it (its folder, its name): asked first,
  # then replaced with the same bytes.
  : >"$work/out/program.c"
  save_as "$work/out/program.c" "" program.c replace
  cmp "$work/out/program.c" "$golden/default.c" || fail "the replaced C program is not the golden one"
  keys shift+Tab Return Tab Return Tab
  # A bare name goes to the folder of the last save.
  save_as "$work/out/program.src" program.src VOVEda.src
  # shellcheck disable=SC2018,SC2019 # ASCII letters in every locale
  iconv -f GBK -t UTF-8 "$golden/default.src" | tr a-z A-Z | iconv -f UTF-8 -t GBK >"$work/upper.src"
  cmp "$work/out/program.src" "$work/upper.src" ||
    fail "the saved assembly program is not the golden one upper-cased"
  # 关于, then 退出.
  keys Tab Return Tab Return
  pinloom_wait_for 15 "the program to end after 退出" pinloom_process_gone "$pid" ||
    fail "the program is still running after 退出"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status after 退出"
  # Nothing of Pinloom or of Qt (its file dialog keeps state in HKCU\Software\QtProject).
  local found
  found=$(wine reg query 'HKCU\Software' /s 2>/dev/null | grep -i -E 'pinloom|qtproject' || true)
  [ -z "$found" ] || fail "registry entries written: $found"
  found=$(find "$WINEPREFIX/drive_c/users" -iname '*pinloom*' -o -iname 'QtProject*' | head -n 5)
  [ -z "$found" ] || fail "settings files written: $found"
  echo "ok: C and upper-cased assembly programs saved through the native dialog (replacing after"
  echo "    asking), About, 退出, no settings"
}

# On a Chinese system the boxes' text would fall back to a serif face without the window's
# families. The message box: a count above 255 for timer 0; the error box: a save over a read-only
# file. Clicked where the controls are at DPI.
at() { echo $(($1 * dpi / 96)) $(($2 * dpi / 96)); }
boxes() {
  local box dialog question
  (cd "$work" && exec env LC_ALL=zh_CN.UTF-8 wine "$installed/pinloom.exe") &
  pid=$!
  wine "$probe" Pinloom >/dev/null || fail "the program shows no window on a Chinese system"
  main=$(pinloom_wait_for 30 "a visible X window named Pinloom" pinloom_window_named '^Pinloom$') ||
    fail "no X window named Pinloom on a Chinese system"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(at 180 474) click 1
  xdotool type --delay 30 999
  box=$(dialog_of "message box for a count of 999" "$main" "$box_title") || exit 1
  stable_shot "$box" "$shots/wine-${dpi}dpi-message.png"
  pinloom_focus "$box" || fail "the message box does not take the keyboard"
  keys Return
  windows_gone "$box" || fail "the message box stays open"
  rm -f "$work/out/read-only.c"
  : >"$work/out/read-only.c"
  chmod a-w "$work/out/read-only.c"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(at 560 498) click 1
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(at 565 531) click 1
  dialog=$(dialog_of "save dialog" "$main" 保存) || exit 1
  pinloom_focus "$dialog" || fail "the save dialog does not take the keyboard"
  keys ctrl+a BackSpace
  xdotool type --delay 30 "$(winpath "$work/out/read-only.c")"
  keys Return
  question=$(dialog_of "question before replacing the read-only file" "$dialog" 保存) || exit 1
  pinloom_focus "$question" || fail "the question does not take the keyboard"
  keys y
  box=$(dialog_of "error box for the read-only file" "$main" "$box_title") || exit 1
  stable_shot "$box" "$shots/wine-${dpi}dpi-error.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  echo "ok: message and error boxes on a Chinese system at $dpi DPI"
}

# Takes the picture of WINDOW once two in a row are the same (it has been drawn).
stable_shot() {
  pinloom_still_picture "$1" "$2" || fail "window $1 does not hold still for its picture $2"
}

# Every prefix at once: most of the time of making one is waiting.
for dpi in "$@"; do
  bash "$root/cmake/wine-prefix.sh" "$work/prefix-$dpi" "$dpi" &
done
wait
for dpi in "$@"; do
  export WINEPREFIX=$work/prefix-$dpi
  bash "$root/cmake/wine-prefix.sh" "$WINEPREFIX" "$dpi"
  # The persistent server of the prefix is not wanted here: wineserver -w waits for the end.
  wineserver -k || true
  wineserver -w
  program_files=$WINEPREFIX/drive_c/Program\ Files
  installed=$program_files/Pinloom
  wine "$installer" /S
  wineserver -w
  [ -f "$installed/pinloom.exe" ] || fail "nothing installed in $installed"
  [ -f "$installed/platforms/qwindows.dll" ] || fail "no windows platform plugin installed"
  start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Pinloom.lnk
  [ -f "$start_menu" ] || fail "no Start-menu entry"
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinloom'
  wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | grep -q "1.0.0" ||
    fail "no Apps & features entry with the version"

  # The window's texts fit and have their glyphs on Windows' own window system at this DPI, with
  # the faces of the prefix: the text-fit test, which the build runs offscreen.
  PINLOOM_WINEPREFIX=$WINEPREFIX QT_QPA_PLATFORM=windows QT_FORCE_STDERR_LOGGING=1 \
    "$build/wine-run" "$build/tests/ui/text_fit_test.exe" >"$work/text-fit.log" 2>&1 ||
    { cat "$work/text-fit.log"; fail "texts that do not fit or show as boxes at $dpi DPI"; }
  echo "ok: every text fits and has its glyphs on Windows' window system at $dpi DPI"

  (cd "$work" && exec wine "$installed/pinloom.exe") &
  pid=$!
  size=$(wine "$probe" Pinloom | tr -d '\r') || fail "the installed program shows no window"
  read -r width height window_dpi <<<"$size"
  expected_width=$(((792 * dpi + 48) / 96))
  expected_height=$(((553 * dpi + 48) / 96))
  echo "client area at $dpi DPI: ${width}x${height} (window DPI $window_dpi)"
  { [ "$((width - expected_width))" -ge -1 ] && [ "$((width - expected_width))" -le 1 ] &&
    [ "$((height - expected_height))" -ge -1 ] && [ "$((height - expected_height))" -le 1 ]; } ||
    fail "client area ${width}x${height}, expected ${expected_width}x${expected_height}"
  main=$(pinloom_wait_for 30 "a visible X window named Pinloom" pinloom_window_named '^Pinloom$') ||
    fail "no X window named Pinloom"
  stable_shot "$main" "$shots/wine-${dpi}dpi.png"
  pinloom_focus "$main" || fail "the window does not take the keyboard"
  if [ "$dpi" = 96 ]; then
    session
  else
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  fi
  boxes

  wine "$installed/Uninstall.exe" /S
  wineserver -w
  [ ! -e "$installed" ] || fail "left after uninstalling: $(find "$installed" | head -n 5)"
  [ ! -e "$start_menu" ] || fail "Start-menu entry left after uninstalling"
  ! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "uninstall entry left"
  found=$(wine reg query 'HKLM\Software' /s 2>/dev/null | grep -i pinloom || true)
  [ -z "$found" ] || fail "registry entries left after uninstalling: $found"
  echo "ok: installed, started and uninstalled at $dpi DPI"
done
