#!/usr/bin/env bash
# Runs the README's PostgreSQL commands as they stand, on the server of the
# tests' own (tests/support/pg-private.sh), then logs on to the program as the
# employee they entered, and starts over as the README says.  Only the lines
# marked "(your value)" (set here instead) and the start of the program (run
# here with scripted hands) are left out.
#
#   readme-postgresql.sh STATE SOURCE_DIR BUILD_DIR STARTUP_PROBE
set -euo pipefail
state=$1 source_dir=$2 build_dir=$3 probe=$4

# shellcheck disable=SC1090
source "$state"
if [[ -n "${PRIVATE_PG_UNAVAILABLE:-}" ]]; then
  echo "SKIP: no PostgreSQL server of the tests' own: $PRIVATE_PG_UNAVAILABLE"
  exit 77
fi

# The commands of one fenced block of the README, after its marker.
block() {
  awk -v marker="<!-- $1 -->" '
    $0 == marker { found = 1; next }
    found && !inside && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }' "$source_dir/README.md"
}

work=$(mktemp -d /tmp/pharmacy-readme.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A home of its own: the workstation's settings go to ~/.config/pharmacy.
export HOME=$work
unset XDG_CONFIG_HOME PHARMACY_SETTINGS
cd "$work"
mkdir build
ln -s "$build_dir/hospitaldb" build/hospitaldb
ln -s "$build_dir/app" build/app

# "sudo -u postgres": the superuser's commands reach the test server through
# its socket, where the superuser logs on as on a fresh Debian server.
sudo() {
  [[ "$1" == "-u" ]] && shift 2
  PGHOST="$PRIVATE_PG_SOCKET" PGPORT="$PRIVATE_PG_PORT" PGUSER=postgres "$@"
}

# The hospital's own values.
DBHOST=127.0.0.1
DBPORT=$PRIVATE_PG_PORT
OWNER_PASSWORD=owner-pw-4711
PROGRAM_PASSWORD=program-pw-0815
FIRST_PASSWORD=Pharma-1001

setup=$(block postgresql-setup | grep -v '(your value)' | grep -v '(starts the program)')
[[ -n "$setup" ]] || { echo "the README has no postgresql-setup block"; exit 1; }
echo "== the README's set-up"
set -x
eval "$setup"
set +x

echo "== log on as the employee entered, on the workstation configured"
out=$(PROBE_EMPLOYEE=1001 PROBE_PASSWORD="$FIRST_PASSWORD" PHARMACY_REPORTS_DIR="$source_dir/REPORTS" "$probe")
echo "$out"
grep -q '^MAIN 1001 Maria L. Santos$' <<< "$out" || { echo "the employee did not reach the main window"; exit 1; }

echo "== the program role's rights: it works in the rows but writes no password"
if PGPASSWORD="$PROGRAM_PASSWORD" psql -h "$DBHOST" -p "$DBPORT" -U pharmacy -d hospital -v ON_ERROR_STOP=1 \
     -c "UPDATE password.tbpasswordmain SET Password = 'x'" 2>/dev/null; then
  echo "the program role could write a password"; exit 1
fi

echo "== start over"
start_over=$(block postgresql-start-over)
[[ -n "$start_over" ]] || { echo "the README has no postgresql-start-over block"; exit 1; }
set -x
eval "$start_over"
set +x
if build/hospitaldb/pharmacy-db --settings ~/pharmacy-owner.ini check; then
  echo "the databases are still there"; exit 1
fi
build/hospitaldb/pharmacy-db --settings ~/pharmacy-owner.ini init
echo "== done"
