#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is
# missing.  Usage: scripts/deps.sh [--tests]
set -euo pipefail

packages=(build-essential cmake ninja-build lld pkg-config qt6-base-dev libgl-dev libqt6sql6-sqlite
          libqt6sql6-psql libpq-dev libsqlite3-dev libxcb1-dev libxcb-damage0-dev fonts-dejavu-core fonts-liberation2 libxlsxwriter-dev libzint-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(postgresql poppler-utils unzip zbar-tools strace xvfb openbox)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO=sudo
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
