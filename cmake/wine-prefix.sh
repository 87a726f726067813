#!/usr/bin/env bash
# Prepares a Wine prefix once (parallel callers wait for the first) and keeps its wineserver
# running with Wine's helper processes, so that each program started in it does not wait
# seconds for Wine's start-up. Wine's own fonts and a CJK font are copied into
# C:\windows\Fonts, where Wine looks for them.
#   wine-prefix.sh PREFIX [DPI]     DPI (default 96) only when the prefix is made
set -euo pipefail
prefix=$1
dpi=${2:-96}
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
mkdir -p "$(dirname "$prefix")"
log=$prefix.log
exec 9>"$prefix.lock"
flock 9
# The marker's number goes up whenever what is made here changes: an older prefix is made anew.
ready=$prefix/.pinloom-ready-2
if [ ! -f "$ready" ]; then
  # Without a display: the prefix then serves headless runs and X sessions alike.
  env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i </dev/null >>"$log" 2>&1
  # Wine links the user's Desktop, Documents and the like to the home folder: they become
  # folders of the prefix, so that a shortcut or a file put there stays inside it.
  for link in "$prefix"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
  done
  fonts=$prefix/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/* "$fonts/"
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/"
  # Installed as Windows installs a font: DirectWrite (Qt's font database from 6.8 on) knows only
  # the faces listed here, where GDI also finds any file in the folder.
  env -u DISPLAY wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
    /v 'WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)' /t REG_SZ \
    /d wqy-microhei.ttc /f </dev/null >>"$log" 2>&1
  # As on a Chinese Windows, the system's dialog font falls back to a CJK face for Chinese text.
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2'; do
    env -u DISPLAY wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f </dev/null >>"$log" 2>&1
  done
  if [ "$dpi" != 96 ]; then
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
      env -u DISPLAY wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >>"$log" 2>&1
    done
  fi
  env -u DISPLAY wineserver -w </dev/null >>"$log" 2>&1
  touch "$ready"
fi
exec 9>&-
# The server and Wine's helper processes (services, explorer) are started here, outside every
# caller's session and output: started by a test program they would hold CTest's pipe open
# until they end. Where they already run this costs a few hundredths of a second.
setsid -f wineserver -p </dev/null >>"$log" 2>&1 || true
setsid wine cmd /c exit </dev/null >>"$log" 2>&1 || true
