#!/usr/bin/env bash
# What a blind user hears: the real program under a real screen reader on a private desktop.
# Its own D-Bus session and accessibility bus, speech-dispatcher with espeak-ng writing into this
# test's folder (no sound card), the screen reader in Mandarin through a zh_CN locale compiled
# into this folder. Keys come from xdotool; what was said is read from the screen reader's debug
# log, step by step. Run under xvfb-run.
# usage: screen_reader_test.sh PROGRAM [TRANSCRIPT]
set -euo pipefail
if [ "${1:-}" = --inside ]; then
  inside=1
  shift
fi
program=$1
case $program in /*) ;; *) program=$PWD/$program ;; esac  # started in the test's folder
transcript=${2:-}
# shellcheck source-path=SCRIPTDIR source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if [ -z "${inside:-}" ]; then
  for tool in orca speech-dispatcher espeak-ng localedef dbus-run-session xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh lists it)"
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-reader.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # Nothing the screen reader, the speech server or the program keep may land outside.
  pinloom_private_folders "$work"
  mkdir -p "$XDG_CONFIG_HOME" "$work/locale" "$work/speech" "$work/speechd/modules" "$work/orca"
  # The screen reader speaks the system's language: Mandarin, from a locale of our own.
  localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null ||
    [ -e "$work/locale/zh_CN.UTF-8/LC_CTYPE" ] || fail "localedef could not build zh_CN.UTF-8"
  # libao's null driver: the speech server needs an audio output but none is played.
  printf 'default_driver=null\n' >"$HOME/.libao"
  cat >"$work/speechd/speechd.conf" <<EOF
AudioOutputMethod "libao"
DefaultModule espeak-file
DefaultLanguage "zh"
AddModule "espeak-file" "sd_generic" "espeak-file.conf"
EOF
  # Each message is synthesised by espeak-ng into a WAV file of its own.
  cat >"$work/speechd/modules/espeak-file.conf" <<EOF
GenericExecuteSynth "printf %s \'\$DATA\' | espeak-ng -v \$VOICE --stdin -w $work/speech/\$(date +%s%N).wav"
GenericCmdDependency "espeak-ng"
GenericLanguage "zh" "cmn" "utf-8"
AddVoice "zh" "MALE1" "cmn"
DefaultVoice "cmn"
EOF
  # Keys are not echoed (their names would fill the log); typed characters are.
  cat >"$work/orca/user-settings.conf" <<EOF
{"general": {"enableKeyEcho": false, "enableEchoByCharacter": true, "enableEchoByWord": false},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "pronunciations": {},
 "keybindings": {}}
EOF
  export WORK=$work
  status=0
  timeout 240 dbus-run-session -- bash "$0" --inside "$program" "$transcript" || status=$?
  [ "$status" -eq 124 ] && fail "the session took longer than 240 s"
  if [ "$status" -eq 0 ] && [ -z "$(ls "$work/speech")" ]; then
    fail "espeak-ng wrote no speech into the test's folder"
  fi
  exit "$status"
fi

# ---- Inside the private D-Bus session ----
# Checks below end their pipes early (grep -q); that is no failure here.
set +o pipefail
work=$WORK
log=$work/orca.log
pids=()
# The screen reader may take minutes to quit once its session is going away: each process is
# asked to end, and killed when it has not within 10 s.
all_gone() {
  local pid
  for pid in "${pids[@]}"; do pinloom_process_gone "$pid" || return 1; done
}
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  pinloom_wait_for 10 "the session's processes to end" all_gone 2>/dev/null ||
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work" >"$work/speechd.out" 2>&1 &
pids+=($!)
# The screen reader as installed, with three launcher habits off, as a private session needs:
# its debug log is written line by line (it is read while written); it neither kills other
# users' or sessions' screen readers found by name (--replace) nor refuses to start beside
# them; it keeps its interpreter's process name, so no other session's --replace kills it.
orca_python=$(sed -n '1s/^#! *//p' "$(command -v orca)")
LOCPATH=$work/locale LANG=zh_CN.UTF-8 LANGUAGE=zh_CN LC_ALL=zh_CN.UTF-8 $orca_python -c '
import builtins, runpy, shutil, sys
log = sys.argv[1]
plain_open = builtins.open
def open_log_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = open_log_by_line
orca = shutil.which("orca")
sys.argv = [orca] + sys.argv[2:]
main = runpy.run_path(orca, run_name="orca_launcher")["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: None
sys.exit(main())
' "$log" -u "$work/orca" --debug-file="$log" >"$work/orca.out" 2>&1 &
pids+=($!)

# Every line the screen reader sent to speech, in order.
spoken() {
  grep -a 'SPEECH OUTPUT: ' "$log" 2>/dev/null |
    sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' \{0,1\}[[{].*$/\1/p" || true
}
count() { spoken | wc -l; }

said_so_far() { spoken | grep -qF -- "$1"; }
wait_spoken() {  # TEXT SECONDS: waits until TEXT has been said
  pinloom_wait_for "$2" "«$1» to be said" said_so_far "$1"
}
# True when the screen reader has handled every event it queued and is inside no handler.
reader_idle() {
  awk '/EVENT MANAGER: Queueing /{q++} /EVENT MANAGER: Dequeued /{d++}
    /^vvvvv PROCESS /{o++} /^\^\^\^\^\^ PROCESS /{c++} END{exit !(q == d && o == c)}' "$log"
}
# True once the screen reader is idle and nothing new has been said for $1 ms; quiet_count and
# quiet_since hold the count last seen and when it was first seen, to be emptied before each wait.
quiet_count=
quiet_since=
speech_quiet() {
  local n now
  n=$(count)
  now=${EPOCHREALTIME//[!0-9]/}
  if [ "$n" != "$quiet_count" ] || ! reader_idle; then
    quiet_count=$n quiet_since=$now
    return 1
  fi
  [ $((now - quiet_since)) -ge $(($1 * 1000)) ]
}
# Until nothing new has been said for $1 ms, at most 5 s (speech that goes on is no failure).
quiet_for() {
  quiet_count=
  pinloom_wait_for 5 "a pause in the speech" speech_quiet "$1" 2>/dev/null || true
}
wait_spoken "屏幕阅读器启用" 30 || fail "the screen reader did not start: $(tail -n 5 "$work/orca.out")"

# Qt's own dialogs whatever desktop the test is started from; the save dialog opens in the
# working folder, here the test's.
(cd "$work" && exec env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
  -u GNOME_DESKTOP_SESSION_ID -u QT_QPA_PLATFORMTHEME QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  LC_ALL=C.UTF-8 "$program") >"$work/program.out" 2>&1 &
program_pid=$!
pids+=("$program_pid")
main=$(pinloom_wait_for 30 "a visible window named Pinloom" pinloom_window_named '^Pinloom$') ||
  fail "no window named Pinloom"
pinloom_wait_for 30 "the window on the accessibility bus" \
  pinloom_control_centre "$program_pid" frame Pinloom >/dev/null ||
  fail "the window is not on the accessibility bus"
# A focus the program takes before it has learnt which events the screen reader listens for is
# not sent: until P0.7 is heard, the keyboard leaves it and comes back every 3 s.
nudged=
first_focus_heard() {
  said_so_far "P0.7 组合框" && return 0
  local now=${EPOCHREALTIME//[!0-9]/}
  if [ -z "$nudged" ]; then
    nudged=$now
  elif [ $((now - nudged)) -ge 3000000 ]; then
    xdotool key Tab shift+Tab
    nudged=$now
  fi
  return 1
}
pinloom_focus "$main" || fail "the window does not take the keyboard"
pinloom_wait_for 30 "the first focus, on P0.7, to be spoken" first_focus_heard ||
  fail "the first focus, on P0.7, was not spoken"
quiet_for 500

heard=()   # what the last step made the screen reader say, line by line
mapfile -t all < <(spoken | tail -n +2)  # the whole session, for the transcript
all=("[start]" "${all[@]}")
# Orca says a run of one character as its length and the character ("8 0 字母"): written out.
written_out() { perl -Mutf8 -CS -pe 's/(^| )(\d+) (\S) 字母/$1 . ($3 x $2)/ge'; }
# True once more than BEFORE lines have been said and TEXT is among the new ones.
heard_since() {  # heard_since BEFORE TEXT
  [ "$(count)" -gt "$1" ] && spoken | tail -n +$(($1 + 1)) | written_out | grep -qF -- "$2"
}
# Presses KEY and waits until each EXPECTED text has been said, the screen reader is idle and the
# speech has been quiet for a moment.
step() {  # step KEY EXPECTED...
  local key=$1 expected before
  shift
  before=$(count)
  xdotool key --clearmodifiers "$key"
  for expected in "$@"; do
    pinloom_wait_for 10 "«$expected» after $key" heard_since "$before" "$expected" ||
      fail "after $key, «$expected» was not heard; heard: $(spoken | tail -n +$((before + 1)) | tr '\n' '|')"
  done
  quiet_for 400
  mapfile -t heard < <(spoken | tail -n +$((before + 1)))
  all+=("[$key]" "${heard[@]}")
}
# What the last step made the screen reader say, a line each. Orca 43 says a run of one
# character by its count ("8 0 字母" for eight zeros): the run is written out.
said() {
  printf '%s\n' "${heard[@]}" | written_out
}
# How many times TEXT was heard whole: set off by a line's start or end, a space, or the full stop
# that ends a sentence. Orca 43 says a control's parts a line each, Orca 48 several on one line:
# a part is checked wherever its line puts it, and a cut figure is no whole one.
whole_count() {
  said | grep -oP -- "(^| )\Q$1\E(?= |\.$|\. |$)" | wc -l
}
# Each named text is heard whole, at least once.
expect_whole() {
  local what=$1 text
  shift
  for text in "$@"; do
    [ "$(whole_count "$text")" -ge 1 ] || fail "$what: «$text» not heard whole; heard: $(said | tr '\n' '|')"
  done
}
# Each named text is heard whole, once.
expect_once() {
  local what=$1 text n
  shift
  for text in "$@"; do
    n=$(whole_count "$text")
    [ "$n" -eq 1 ] || fail "$what: «$text» heard whole $n times; heard: $(said | tr '\n' '|')"
  done
}
expect_none() {
  local what=$1 text=$2
  ! said | grep -qF -- "$text" || fail "$what: «$text» heard; heard: $(said | tr '\n' '|')"
}

# A closed list says its new item on each arrow.
step Down "输入"
expect_once "P0.7, Down" "输入"
step Up "输入[↑]"
expect_once "P0.7, Up" "输入[↑]"

# One walk round the window. Each stop: its label once, then each part named heard whole and
# once: the control's kind, its value, its state, its description. A radio group's caption is
# its label, and the group's kind is not checked (Orca 43 says 列表, Orca 48 nothing).
# kind|label|parts (separated by ;), the first being what the step waits for
stops=(
  "edit|PWM 占空比 %|PWM 占空比 % 只读 文本;0"
  "list|P0.6|P0.6 组合框;输入[↑]"
  "edit|T0 频率 kHz|T0 频率 kHz 只读 文本;0.9760"
  "list|P0.5|P0.5 组合框;输入[↑]"
  "list|P0.4|P0.4 组合框;输入[↑]"
  "list|P0.3|P0.3 组合框;输入"
  "list|P0.2|P0.2 组合框;输入"
  "list|P0.1|P0.1 组合框;输入"
  "list|P0.0|P0.0 组合框;输入"
  "list|P2.6|P2.6 组合框;输入[↑]"
  "list|P2.5|P2.5 组合框;输入[↑]"
  "list|P2.4|P2.4 组合框;输入[↑]"
  "list|P2.3|P2.3 组合框;输入[↑]"
  "list|P2.2|P2.2 组合框;输入[↑]"
  "list|P2.1|P2.1 组合框;输入[↑]"
  "list|P2.0|P2.0 组合框;输入[↑]"
  "radio|时钟源|外部晶振;已选中 单选钮"
  "radio|低电压复位|外部复位;已选中 单选钮"
  "radio|系统时钟分频|fosc/16;已选中 单选钮"
  "radio|系统时钟唤醒|使能;已选中 单选钮"
  "edit|振荡频率 Hz|振荡频率 Hz 文本;4000000;数字，最多 8 位"
  "edit|IO端口初始化 P0|IO端口初始化 P0 文本;00000000;0 或 1，8 位"
  "edit|IO端口初始化 P1|IO端口初始化 P1 文本;00000000;0 或 1，8 位"
  "edit|IO端口初始化 P2|IO端口初始化 P2 文本;00000000;0 或 1，8 位"
  "radio|定时器0分频|fosc/4096;已选中 单选钮"
  "radio|定时器0中断|禁止;已选中 单选钮"
  "radio|P0.1外部中断↓|禁止;已选中 单选钮"
  "radio|BT定时器分频|fosc/4096;已选中 单选钮"
  "radio|看门狗|禁止;已选中 单选钮"
  "radio|P0.0外部中断↓|禁止;已选中 单选钮"
  "radio|PWM输入时钟|fosc/64;已选中 单选钮"
  "radio|PWM中断|禁止;已选中 单选钮"
  "radio|PWM重装|8位重装;已选中 单选钮"
  "radio|ADC转换速率|fosc/16;已选中 单选钮"
  "radio|ADC通道选择|ADC0[P0.0];已选中 单选钮"
  "edit|T0DATA 计数值|T0DATA 计数值 文本;0;数字，0 到 255"
  "edit|T0 周期 ms|T0 周期 ms 只读 文本;1.02459013462067"
  "edit|PWMDATA 计数值|PWMDATA 计数值 文本;0;数字，0 到 255"
  "edit|PWM 频率 Hz|PWM 频率 Hz 只读 文本;0"
  "radio|PWM计数|停止计数;已选中 单选钮"
  "button|C 语言|C 语言 按钮"
  "button|汇编语言|汇编语言 按钮"
  "button|关于|关于 按钮"
  "button|退出|退出 按钮"
  "edit|信息窗口|信息窗口 只读 文本"
  "picture|封装 S3F9454|封装 S3F9454 图像"
  "check|ADC启动|ADC启动 复选框 未勾选"
  "list|P0.7|P0.7 组合框;输入[↑]"
)
for stop in "${stops[@]}"; do
  IFS='|' read -r kind label lines <<<"$stop"
  IFS=';' read -r -a wanted <<<"$lines"
  step Tab "${wanted[@]}"
  expect_once "Tab to $label" "${wanted[@]}"
  [ "$kind" = radio ] && expect_once "Tab to $label" "$label"
  [ "$(said | grep -oF -- "$label" | wc -l)" -eq 1 ] ||
    fail "Tab to $label: its label not heard once; heard: $(said | tr '\n' '|')"
  case $kind in
    edit) expect_none "Tab to $label" "选中" ;;  # neither the entry's selection nor its end
    picture)
      # The description follows the name: the outline, then all 20 pins in order.
      [ "$(said | grep -oF '脚：' | wc -l)" -eq 20 ] ||
        fail "the picture's description does not name 20 pins: $(said | tr '\n' '|')"
      { said | grep -qF '1 脚：VSS' && said | grep -qF '20 脚：'; } ||
        fail "the picture's description is not heard: $(said | tr '\n' '|')"
      ;;
  esac
  case $label in
    系统时钟分频)
      # Inside a group an arrow says the new item and its state, never the caption again.
      step Down "fosc/8"
      expect_once "Down in $label" "fosc/8" "已选中 单选钮"
      expect_none "Down in $label" "$label"
      step Up "fosc/16"
      expect_none "Up in $label" "$label"
      ;;
    T0DATA\ 计数值)
      # Typed digits replace the selected count and are echoed; back on the field, the whole
      # count is heard.
      step 2 "2"
      step 5 "5"
      step 5 "5"
      step Tab "T0 周期 ms"
      step shift+Tab "T0DATA 计数值"
      # (the description names 255 too)
      expect_whole "back on $label" "255"
      step Tab "T0 周期 ms"
      said | grep -qE '^[0-9]+\.[0-9]+\.$' || fail "T0 周期 not heard as a figure: $(said | tr '\n' '|')"
      expect_none "T0 周期 after a new count" "1.02459013462067."
      # The count back to 0 for the rest of the walk, which hears its figure computed whole.
      step shift+Tab "T0DATA 计数值"
      step 0 "0"
      ;;
  esac
done

# An open list says the highlighted item; a pick says the list and the new item.
step alt+Down "输入[↑]"
expect_once "P0.7 opened" "输入[↑]"
step Down "输入"
expect_once "P0.7, Down in the open list" "输入"
step Return "P0.7 组合框"
expect_once "P0.7 picked" "P0.7 组合框" "输入"
# Where Am I says the list and its item.
step KP_Enter "P0.7 组合框"
expect_once "Where Am I on P0.7" "P0.7 组合框" "输入"

# Enter on 汇编语言: the result is announced with its line count (backwards past the check
# box, the picture, the message window, 退出 and 关于).
for key in shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab; do step "$key" "."; done
step shift+Tab "汇编语言 按钮"
# A notification says 通知 before it; an announcement of Qt's own is the text alone.
step Return "汇编语言程序已显示在信息窗口"
said | grep -qE '^(通知 )?汇编语言程序已显示在信息窗口，转换大写和另存为...可用，共 [0-9]+ 行\.?$' ||
  fail "the program's announcement is not heard: $(said | tr '\n' '|')"

# Qt's save dialog opens on its file name, the proposed one, which is heard whole; Escape
# cancels it and the keyboard is back on 另存为....
step Tab "转换大写 按钮"
step Tab "另存为... 按钮"
step Return "VOVEda.src"
expect_whole "the save dialog's file name" "VOVEda.src"
! said | grep -F VOVEda | grep -qvF VOVEda.src ||
  fail "the save dialog's file name heard cut: $(said | tr '\n' '|')"
step Escape "另存为... 按钮"

# Nowhere in the session: a field's deselection.
heard=("${all[@]}")
expect_none "the session" "取消选中"

[ -z "$transcript" ] || printf '%s\n' "${all[@]}" >"$transcript"
echo "screen reader session: ${#stops[@]} stops heard as expected"
