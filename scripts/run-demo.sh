#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo hospital if there is
# none, and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh program
db=build/hospitaldb/pharmacy-db
# The settings file the program and pharmacy-db read.
settings="${PHARMACY_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/pharmacy/pharmacy.ini}"
$db configure                       # leaves an existing settings file alone
if ! status=$($db check 2>&1); then
  if [[ "$status" == "No hospital databases"* ]]; then
    $db demo
  else
    # Databases of another version (an older demo, say): never removed or
    # changed here.
    echo "$status" >&2
    if [[ "$status" == *"Bring it up to date"* ]]; then
      echo "To keep it, run $db upgrade, then this command again." >&2
    fi
    echo "To start over with a new demo hospital, remove the data folder named in" \
         "$settings and run this command again." >&2
    exit 1
  fi
fi
echo "Log on as 1001 / PHARMA (pharmacist) or 2001 / SUPER (supervisor)."
# The program looks for its REPORTS folder beside itself; from the build tree
# it takes the repository's.
export PHARMACY_REPORTS_DIR="${PHARMACY_REPORTS_DIR:-$PWD/REPORTS}"
exec build/app/pharmacy
