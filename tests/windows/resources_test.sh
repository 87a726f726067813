#!/usr/bin/env bash
# The Windows program's make-up: a GUI-subsystem executable whose icon holds every size from
# 16 to 256 pixels, whose version resource carries the project's version and product name, and
# whose manifest asks for Windows 10/11 behaviour, long paths and common controls 6.
#   resources_test.sh PROGRAM.exe VERSION OBJDUMP
set -euo pipefail
program=$1 version=$2 objdump=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-res.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

headers=$("$objdump" -p "$program")
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" ||
  fail "not a GUI-subsystem program (a console window would open)"

wrestool -x --type=group_icon "$program" >"$work/icon.ico"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
  sort -n | uniq | tr '\n' ' ')
for size in 16 24 32 48 64 128 256; do
  grep -qw "${size}x${size}" <<<"$sizes" || fail "no ${size}x${size} icon (icon has: $sizes)"
done

wrestool -x --raw --type=16 "$program" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' >"$work/version"
for field in ProductName Pinloom ProductVersion FileVersion "$version" LegalCopyright; do
  grep -qF "$field" "$work/version" || fail "the version resource lacks $field"
done

wrestool -x --raw --type=24 "$program" >"$work/manifest"
for needle in '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>true</longPathAware>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
  tr -s ' \n' ' ' <"$work/manifest" | grep -qF "$needle" || fail "the manifest lacks $needle"
done
echo "ok: GUI program with icon sizes $sizes, version $version and its manifest"
