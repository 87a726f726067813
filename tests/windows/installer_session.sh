#!/usr/bin/env bash
# The installer and the uninstaller under Wine, in an X server (run under xvfb-run). Each case has
# a fresh Wine prefix of its own in the test's folder and the system's language from a locale
# compiled there; the pages are worked through window_probe, by their texts.
#   English, 144 DPI: every page clicked through, installing for the user alone: the finish page's
#     run box is ticked and starts Pinloom, the desktop box is not and makes the shortcut when
#     ticked; files under LOCALAPPDATA, the user's Start menu, the Apps & features entry in HKCU
#     with every value, nothing in Program Files or HKLM. The uninstaller, while Pinloom runs,
#     asks to close it (Retry/Cancel) and, retried once it is closed, leaves nothing behind.
#   Chinese, 96 DPI: 0.9.9 installed for all users and running; the 1.0.0 installer asks to
#     close it, then upgrades in place without asking anything else (no mode or folder page,
#     every text Chinese): the files are the new ones, one Start-menu entry, one Apps & features
#     entry. With a file held open, the uninstaller names it, schedules it for removal at
#     restart and ends with 3010; the restart removes it.
#   Silent, 96 DPI: /S /CurrentUser; while Pinloom runs, the installer and the uninstaller end
#     with status 2 and change nothing; once it is closed, a reinstall keeps one entry of each;
#     over a DLL in use by another program the installer ends with 3, and after the restart
#     nothing is left; and /S uninstalls everything. Nothing reaches Program Files or HKLM.
# Also: the installer is under 10 MB, and its licences and notices are .txt files with CR LF.
# Screenshots of every page are left in SCREENSHOT_DIR (installer-<language>-<page>.png).
#   installer_session.sh BUILD_DIR OLD_INSTALLER SCREENSHOT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$3"
build=$(cd "$1" && pwd) old_installer=$(realpath "$2") shots=$(cd "$3" && pwd)
installer=$(ls "$build"/pinloom-*-win64.exe)
package=$(ls "$build"/pinloom-*-win64.zip)
version=${installer##*/pinloom-}
version=${version%-win64.exe}
probe_exe=$build/tests/windows/window_probe.exe
holder_exe=$build/tests/windows/file_holder.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-installer.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "$work"/prefix-*/; do WINEPREFIX=${p%/} wineserver -k 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source-path=SCRIPTDIR source=../ui/test_lib.sh
source "$root/tests/ui/test_lib.sh"
pinloom_private_folders "$work"
mkdir -p "$work/locale" "$work/files"
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export LOCPATH=$work/locale
user=$(id -un)
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinloom'

fail() {
  echo "FAILED: $*"
  exit 1
}
probe() {
  local status=0
  wine "$probe_exe" "$@" | tr -d '\r' || status=$?
  [ "$status" = 0 ] || echo "window_probe $* ended with status $status" >&2
  return "$status"
}
# Waits for a control of the window titled $title whose text holds TEXT.
on_page() { probe --wait "$title" "$1" >/dev/null || fail "${2:-no \"$1\" in the window \"$title\"}"; }
click() { probe --click "$title" "$1" || fail "nothing to click that says \"$1\""; }
# The texts of the window titled $title, for the language checks.
texts() { probe --texts "$title"; }
# The newest window titled $title, once two pictures of it in a row are the same.
shot() {
  local id picture=$work/shot.png
  id=$(xdotool search --onlyvisible --name "^$title *\$" | tail -n 1)
  [ -n "$id" ] || fail "no X window \"$title\" for the picture $1"
  pinloom_still_picture "$id" "$picture" || fail "the window \"$title\" does not hold still for $1"
  cp "$picture" "$shots/installer-$language-$1.png"
}
no_other_language() {  # no_other_language PAGE: the page's texts are all in $language
  local found
  if [ "$language" = zh ]; then
    # Latin words other than names (the program's, Windows', files' and folders) are English.
    found=$(texts)
    found=${found//"$program_files_win"/}
    found=${found//"$local_programs_win"/}
    found=$(sed -E 's/[A-Z]:\\.*$//; s/[A-Za-z0-9_.+-]+\.(txt|dll|exe)//g; s/Pinloom|Windows|PgDn//g' \
      <<<"$found" | grep -E '[A-Za-z]{3,}' || true)
  else
    found=$(texts | grep -P '[\x{3000}-\x{9fff}\x{ff00}-\x{ffef}]' || true)
  fi
  [ -z "$found" ] || fail "the $1 page is not all in its language ($language): $found"
}

# Starts Pinloom from FOLDER (a Unix path) and waits for its window.
start_pinloom() {
  (cd "$work" && exec env LC_ALL="$locale" wine "$1/pinloom.exe") &
  pids+=($!)
  probe Pinloom >/dev/null || fail "Pinloom shows no window"
}
# Closes Pinloom's window as the user would and waits for its process to end.
close_pinloom() {
  probe --close Pinloom || fail "no Pinloom window to close"
  probe --ended pinloom.exe || fail "Pinloom still runs after its window was closed"
}
# Runs a Windows command line as it stands and prints its exit status (the whole of it).
run_status() { probe --run "$1"; }
# An uninstaller started without _?= hands its work to a copy of itself, Un.exe, and ends at once.
uninstaller_ended() { probe --ended Un.exe || fail "the uninstaller does not end"; }

# Keeps the file PATH (a Windows path) open as another program would, until release.
hold() {
  : >"$work/held"
  (exec wine "$holder_exe" "$1" >"$work/held" 2>&1) &
  holder_pid=$!
  pids+=("$holder_pid")
  pinloom_wait_for 20 "the file holder to open $1" grep -q held "$work/held" ||
    fail "the file holder did not open $1: $(cat "$work/held")"
}
release() {
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null || true
}

# REG_TYPE VALUE of a registry value, or nothing.
reg_value() {  # reg_value KEY NAME
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { type = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); print type " " $0 }'
}
expect_value() {  # expect_value KEY NAME "REG_TYPE VALUE"
  local got
  got=$(reg_value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 $2 is \"$got\", expected \"$3\""
}
# The Apps & features entry under ROOT (HKLM or HKCU) for an installation in FOLDER (a Windows
# path), made in MODE (AllUsers or CurrentUser), with every value and no other.
check_entry() {  # check_entry ROOT FOLDER MODE VERSION
  local key="$1\\$uninstall_key" folder=$2 mode=$3 names expected size unix_folder
  expect_value "$key" DisplayName "REG_SZ Pinloom"
  expect_value "$key" DisplayVersion "REG_SZ $4"
  expect_value "$key" Publisher "REG_SZ Pinloom developers"
  expect_value "$key" DisplayIcon "REG_SZ $folder\\pinloom.exe"
  expect_value "$key" InstallLocation "REG_SZ $folder"
  expect_value "$key" UninstallString "REG_SZ \"$folder\\Uninstall.exe\" /$mode"
  expect_value "$key" QuietUninstallString "REG_SZ \"$folder\\Uninstall.exe\" /$mode /S"
  expect_value "$key" NoModify "REG_DWORD 0x1"
  expect_value "$key" NoRepair "REG_DWORD 0x1"
  names=$(wine reg query "$key" | tr -d '\r' | awk 'NF >= 3 && $2 ~ /^REG_/ { print $1 }' | sort |
    tr '\n' ' ')
  expected="DisplayIcon DisplayName DisplayVersion EstimatedSize InstallLocation NoModify NoRepair Publisher QuietUninstallString UninstallString "
  [ "$names" = "$expected" ] || fail "the entry holds the values $names, expected $expected"
  # EstimatedSize: the installed files, in KB.
  unix_folder=$(winepath -u "$folder")
  size=$(find "$unix_folder" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
  local estimated
  estimated=$(($(reg_value "$key" EstimatedSize | cut -d' ' -f2)))
  { [ "$((estimated - size))" -ge -1 ] && [ "$((estimated - size))" -le 1 ]; } ||
    fail "EstimatedSize is $estimated KB, the installed files take $size KB"
}
# Every file of the package, installed in FOLDER (a Unix path) as it is in the package.
check_files() {
  local found
  found=$(diff -r "$work/files/pinloom-$version-win64" "$1" | grep -v ": Uninstall.exe$" || true)
  [ -z "$found" ] || fail "the installed files are not those of $version: $found"
}
start_menu_entries() { find "$prefix/drive_c" -path '*/Start Menu/*' -iname '*pinloom*'; }
nothing_for_all_users() {
  [ ! -e "$prefix/drive_c/Program Files/Pinloom" ] || fail "files in Program Files"
  [ ! -e "$prefix/drive_c/Program Files (x86)/Pinloom" ] || fail "files in Program Files (x86)"
  local found
  found=$(wine reg query 'HKLM\Software' /s 2>/dev/null | grep -i pinloom || true)
  [ -z "$found" ] || fail "written to HKLM: $found"
  [ ! -e "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pinloom.lnk" ] ||
    fail "an entry in the common Start menu"
}
nothing_left() {  # nothing_left UNIX_FOLDER
  [ ! -e "$1" ] || fail "left after uninstalling: $(find "$1" | head -n 5)"
  [ -z "$(start_menu_entries)" ] || fail "Start-menu entry left: $(start_menu_entries)"
  [ -z "$(find "$prefix/drive_c/users" -path '*/Desktop/*' -iname '*pinloom*')" ] ||
    fail "desktop shortcut left"
  local found
  found=$(wine reg query 'HKLM\Software' /s 2>/dev/null | grep -i pinloom || true)
  found+=$(wine reg query 'HKCU\Software' /s 2>/dev/null | grep -i pinloom || true)
  [ -z "$found" ] || fail "registry entries left: $found"
}
use_prefix() {  # use_prefix NAME LANGUAGE(en|zh)
  export WINEPREFIX=$work/prefix-$1
  prefix=$WINEPREFIX
  language=$2
  if [ "$language" = zh ]; then locale=zh_CN.UTF-8; else locale=en_US.UTF-8; fi
  local_programs=$prefix/drive_c/users/$user/AppData/Local/Programs/Pinloom
  local_programs_win="C:\\users\\$user\\AppData\\Local\\Programs\\Pinloom"
  program_files=$prefix/drive_c/Program\ Files/Pinloom
  program_files_win='C:\Program Files\Pinloom'
}

# The package's files, to compare the installed ones with; the locales; three prefixes at once.
cmake -E chdir "$work/files" cmake -E tar xf "$package"
[ "$(stat -c %s "$installer")" -lt 10000000 ] || fail "the installer is 10 MB or more"
# The licences and notices as Windows opens them: .txt, every line ending in CR LF.
for text in "$work/files/pinloom-$version-win64"/{LICENSE.txt,qt.conf,licenses/*}; do
  case $text in *.txt | */qt.conf) ;; *) fail "not a .txt file: ${text##*/}" ;; esac
  ! grep -qE $'([^\r]|^)$' "$text" || fail "a line without CR LF in ${text##*/}"
done
for l in en_US zh_CN; do
  localedef -i "$l" -f UTF-8 "$work/locale/$l.UTF-8" 2>/dev/null ||
    [ -e "$work/locale/$l.UTF-8/LC_CTYPE" ] || fail "localedef could not build $l.UTF-8"
done
for p in en:144 zh:96 silent:96; do
  bash "$root/cmake/wine-prefix.sh" "$work/prefix-${p%:*}" "${p#*:}" &
  pids+=($!)
done
wait "${pids[@]}"
pids=()
# As on a Chinese Windows, SimSun exists: Wine's Chinese message boxes ask for it ("MS Shell Dlg").
for p in "$work"/prefix-*/; do
  for face in SimSun NSimSun; do
    WINEPREFIX=${p%/} wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d 'WenQuanYi Micro Hei' /f >/dev/null
  done
done

# --- English, 144 DPI: by the pages, for the user alone; the uninstaller while Pinloom runs.
use_prefix en en
title="Pinloom Setup"
(cd "$work" && exec env LC_ALL=$locale wine "$installer") &
pids+=($!)
on_page "Welcome to Pinloom Setup" "no welcome page"
no_other_language welcome
shot welcome
click "Next"
on_page "License Agreement" "no licence page"
shot licence
click "I Agree"
on_page "Install just for me" "no page to choose who Pinloom is for"
no_other_language mode
shot mode
click "Install just for me"
click "Next"
on_page "$local_programs_win" "the folder offered is not $local_programs_win"
no_other_language folder
shot folder
click "Install"
on_page "Completing Pinloom Setup" "no finish page"
no_other_language finish
shot finish
[ "$(probe --checked "$title" "Run Pinloom")" = 1 ] || fail "the run box is not ticked"
[ "$(probe --checked "$title" "desktop shortcut")" = 0 ] || fail "the desktop box is ticked"
click "desktop shortcut"
click "Finish"
probe Pinloom >/dev/null || fail "Finish with the run box ticked did not start Pinloom"
[ -f "$local_programs/pinloom.exe" ] || fail "nothing installed in $local_programs"
check_files "$local_programs"
check_entry HKCU "$local_programs_win" CurrentUser "$version"
[ "$(start_menu_entries)" = "$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pinloom.lnk" ] ||
  fail "the Start-menu entries are: $(start_menu_entries)"
[ -f "$prefix/drive_c/users/$user/Desktop/Pinloom.lnk" ] || fail "no desktop shortcut"
nothing_for_all_users
echo "ok: English pages, installed for the user alone, started from the finish page"

title="Pinloom Uninstall"
(cd "$work" && exec env LC_ALL=$locale wine "$local_programs/Uninstall.exe") &
pids+=($!)
on_page "Pinloom is running" "the uninstaller did not ask to close Pinloom"
on_page "Retry"
on_page "Cancel"
shot running
close_pinloom
click "Retry"
on_page "Uninstall Pinloom" "no confirm page after Retry"
no_other_language confirm
shot confirm
click "Uninstall"
on_page "Completing Pinloom Uninstall" "no uninstall finish page"
no_other_language uninstalled
on_page "has been uninstalled" "the finish page does not say it is uninstalled"
shot uninstalled
click "Finish"
uninstaller_ended
nothing_left "$local_programs"
echo "ok: the uninstaller asked to close Pinloom, then removed everything"

# --- Chinese, 96 DPI: 0.9.9 for all users, running; the upgrade by the pages; a file in use.
use_prefix zh zh
wine "$old_installer" /S /AllUsers || fail "the 0.9.9 installer failed"
expect_value "HKLM\\$uninstall_key" DisplayVersion "REG_SZ 0.9.9"
start_pinloom "$program_files"
title="Pinloom 安装"
(cd "$work" && exec env LC_ALL=$locale wine "$installer") &
pids+=($!)
on_page "Pinloom 正在运行" "the installer did not ask to close Pinloom"
on_page "重试"
on_page "取消"
no_other_language running
shot running
close_pinloom
click "重试"
on_page "欢迎使用 Pinloom 安装程序" "no welcome page after 重试"
no_other_language welcome
shot welcome
click "下一步"
on_page "许可证协议" "no licence page"
shot licence
click "我接受"
# Straight on to the end: the installed version's mode and folder, nothing asked.
on_page "Pinloom 安装程序结束" "the upgrade did not go from the licence to the finish page"
no_other_language finish
shot finish
click "运行 Pinloom"
[ "$(probe --checked "$title" "运行 Pinloom")" = 0 ] || fail "the run box does not untick"
click "完成"
probe --ended pinloom-1.0.0-win64.exe || fail "the installer does not end"
check_files "$program_files"
check_entry HKLM "$program_files_win" AllUsers "$version"
[ "$(start_menu_entries)" = "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pinloom.lnk" ] ||
  fail "the Start-menu entries are: $(start_menu_entries)"
! wine reg query "HKCU\\$uninstall_key" >/dev/null 2>&1 || fail "a second entry, in HKCU"
echo "ok: Chinese pages, 0.9.9 upgraded in place after Pinloom was closed"

# A file of the installation in use by another program.
hold "$program_files_win\\LICENSE.txt"
title="Pinloom 卸载"
# In place (_?=), so that its exit status is the uninstaller's own.
(cd "$work" && LC_ALL=$locale probe --run "\"$program_files_win\\Uninstall.exe\" /AllUsers _?=$program_files_win" >"$work/status") &
uninstaller_pid=$!
pids+=("$uninstaller_pid")
on_page "从本机卸载 Pinloom" "no confirm page"
no_other_language confirm
shot confirm
click "卸载(U)"
on_page "LICENSE.txt" "the uninstaller did not name the file in use"
on_page "重新启动时删除"
no_other_language left
shot left
click "确定"
on_page "卸载未完成" "the uninstaller's last header does not say that it is not complete"
shot not-complete
click "下一步"
on_page "重新启动" "the finish page does not offer the restart"
no_other_language restart
shot restart
[ "$(probe --checked "$title" "我会在之后重新启动")" = 1 ] || fail "restarting now is the default"
click "完成"
wait "$uninstaller_pid" || true
[ "$(cat "$work/status")" = 3010 ] || fail "the uninstaller ended with $(cat "$work/status"), not 3010"
[ -f "$program_files/LICENSE.txt" ] || fail "the file in use is gone"
found=$(find "$program_files" -type f | grep -v -e '/LICENSE.txt$' -e '/Uninstall.exe$' || true)
[ -z "$found" ] || fail "files that were not in use are left: $found"
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r')
grep -qF "$program_files_win\\LICENSE.txt" <<<"$pending" ||
  fail "the file in use is not scheduled for removal at restart: $pending"
! wine reg query "HKLM\\$uninstall_key" >/dev/null 2>&1 || fail "the entry is left"
[ -z "$(start_menu_entries)" ] || fail "the Start-menu entry is left"
release
wineboot -r
[ ! -e "$program_files/LICENSE.txt" ] || fail "the restart did not remove the file in use"
echo "ok: a file in use named, scheduled for removal at restart (3010) and removed by it"

# --- Silent, 96 DPI, for the user alone.
use_prefix silent en
wine "$installer" /S /CurrentUser || fail "the silent per-user install failed"
check_files "$local_programs"
check_entry HKCU "$local_programs_win" CurrentUser "$version"
nothing_for_all_users
start_pinloom "$local_programs"
status=0
wine "$installer" /S /CurrentUser || status=$?
[ "$status" = 2 ] || fail "a silent install while Pinloom runs ended with $status, not 2"
status=$(run_status "\"$local_programs_win\\Uninstall.exe\" /S /CurrentUser _?=$local_programs_win")
[ "$status" = 2 ] || fail "a silent uninstall while Pinloom runs ended with $status, not 2"
check_files "$local_programs"
check_entry HKCU "$local_programs_win" CurrentUser "$version"
close_pinloom
wine "$installer" /S /CurrentUser || fail "the silent reinstall failed"
check_files "$local_programs"
[ "$(start_menu_entries | wc -l)" = 1 ] || fail "the Start-menu entries are: $(start_menu_entries)"
[ "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
  grep -c 'DisplayName.*Pinloom')" = 1 ] || fail "more than one Apps & features entry"
# Over an installation with a file in use by another program: what could not be removed goes at
# the restart, and the installer says so with status 3 instead of leaving two versions mixed.
hold "$local_programs_win\\Qt6Core.dll"
status=0
wine "$installer" /S /CurrentUser || status=$?
[ "$status" = 3 ] || fail "an install over a file in use ended with $status, not 3"
release
wineboot -r
[ ! -e "$local_programs" ] || fail "left after the restart: $(find "$local_programs" | head -n 5)"
wine "$installer" /S /CurrentUser || fail "the install after the restart failed"
check_files "$local_programs"
wine "$local_programs/Uninstall.exe" /S
uninstaller_ended
nothing_left "$local_programs"
nothing_for_all_users
echo "ok: silent for the user alone: refused (2) while Pinloom runs, reinstalled, refused (3) over a"
echo "    DLL in use and clean after the restart, removed"
