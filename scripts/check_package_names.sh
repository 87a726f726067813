#!/usr/bin/env bash
# Checks that every package scripts/deps.sh names (all four sets, and the npm that scripts/wasm.sh
# adds where there is none) is in each Debian release given (default: bookworm and trixie), read
# from Debian's own package index through an apt state of this script's own: the machine's apt
# configuration stays as it is. A name that a release lacks fails the check; one that is only a
# transitional package there is reported.
#   bash scripts/check_package_names.sh [SUITE...]
# PINLOOM_DEBIAN_MIRROR sets the archive (default http://deb.debian.org/debian).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
mirror=${PINLOOM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ $# -gt 0 ] || set -- bookworm trixie
mapfile -t names < <(pinloom_packages build test windows wasm && echo npm)
work=$(mktemp -d "${TMPDIR:-/tmp}/pinloom-names.XXXXXX")
trap 'rm -rf "$work"' EXIT

absent=0
for suite in "$@"; do
  pinloom_private_apt "$work/$suite"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$work/$suite/sources.list"
  apt-get "${PINLOOM_APT_OPTS[@]}" -q update >/dev/null
  for name in "${names[@]}"; do
    if ! record=$(apt-cache "${PINLOOM_APT_OPTS[@]}" show --no-all-versions "$name" 2>/dev/null) ||
      [ -z "$record" ]; then
      echo "$suite: $name is missing"
      absent=$((absent + 1))
    elif grep -qi '^Description:.*transitional' <<<"$record"; then
      echo "$suite: $name is a transitional package ($(sed -n 's/^Depends: //p' <<<"$record"))"
    fi
  done
done
echo "${#names[@]} names checked in $*: $absent missing"
[ "$absent" -eq 0 ]
