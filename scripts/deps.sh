#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is
# missing.  Usage: scripts/deps.sh [--tests]
#
# Run twice at once (two checkouts set up on one machine), the second waits
# for the first and then finds what it installed; another program that holds
# the package manager (an installation of the administrator's, the daily
# updates) is waited for as a person would, up to PHARMACY_APT_WAIT seconds
# (600 unless set).
set -euo pipefail

packages=(build-essential cmake ninja-build lld pkg-config qt6-base-dev libgl-dev libqt6sql6-sqlite
          libqt6sql6-psql libpq-dev libsqlite3-dev libxcb1-dev libxcb-damage0-dev fonts-dejavu-core fonts-liberation2 libxlsxwriter-dev libzint-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(postgresql poppler-utils unzip zbar-tools strace xvfb openbox)
fi
wait_seconds=${PHARMACY_APT_WAIT:-600}

# One run of this script at a time on the machine, whoever runs it: the
# check below would otherwise find missing what another run is installing.
lock=/tmp/pharmacy-deps.lock
[[ -e "$lock" || -L "$lock" ]] || (umask 000 && : >> "$lock") 2>/dev/null || true
exec 9< "$lock"
if ! flock -n 9; then
  echo "Waiting for another run of scripts/deps.sh on this machine to finish..."
  flock -w "$wait_seconds" 9 || { echo "scripts/deps.sh: another run still holds $lock" >&2; exit 1; }
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO=sudo

# apt-get, waiting for the package manager's locks: dpkg's through its own
# option, and the package lists' (which "apt-get update" does not wait for)
# by trying again every few seconds, up to the same time.
apt_get() {
  local until=$((SECONDS + wait_seconds)) said="" out
  while true; do
    if out=$($SUDO apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" 2>&1); then
      return 0
    fi
    if grep -q "Could not get lock" <<< "$out" && ((SECONDS < until)); then
      [[ -n "$said" ]] || echo "Waiting for the package manager, which another program is using..."
      said=1
      sleep 3
      continue
    fi
    printf '%s\n' "$out" >&2
    return 1
  done
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
