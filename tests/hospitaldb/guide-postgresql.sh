#!/usr/bin/env bash
# Runs the owner's guide's PostgreSQL commands (docs/owner-guide.md) as they
# stand, on the server of the tests' own (tests/support/pg-private.sh), then
# logs on to the program as the employee they entered, and starts over as the
# guide says.  Only the lines
# marked "(your value)" (set here instead) and the start of the program (run
# here with scripted hands) are left out.
#
#   guide-postgresql.sh STATE SOURCE_DIR BUILD_DIR STARTUP_PROBE
set -euo pipefail
state=$1 source_dir=$2 build_dir=$3 probe=$4

# shellcheck disable=SC1090
source "$state"
if [[ -n "${PRIVATE_PG_UNAVAILABLE:-}" ]]; then
  echo "SKIP: no PostgreSQL server of the tests' own: $PRIVATE_PG_UNAVAILABLE"
  exit 77
fi

# The commands of one fenced block of the guide, after its marker.
block() {
  awk -v marker="<!-- $1 -->" '
    $0 == marker { found = 1; next }
    found && !inside && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }' "$source_dir/docs/owner-guide.md"
}

work=$(mktemp -d /tmp/pharmacy-guide.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A home of its own: the workstation's settings go to ~/.config/pharmacy.
export HOME=$work
unset XDG_CONFIG_HOME PHARMACY_SETTINGS
cd "$work"
mkdir build
ln -s "$build_dir/hospitaldb" build/hospitaldb
ln -s "$build_dir/app" build/app

# The hospital's own values.
DBHOST=127.0.0.1
DBPORT=$PRIVATE_PG_PORT
OWNER_PASSWORD=owner-pw-4711
PROGRAM_PASSWORD=program-pw-0815
FIRST_PASSWORD=Pharma-1001

# The superuser logs on over the network with its password, from ~/.pgpass
# as the guide says; the test server's superuser gets one through the
# socket first.
PGHOST="$PRIVATE_PG_SOCKET" PGPORT="$PRIVATE_PG_PORT" psql -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
  -c "ALTER ROLE postgres PASSWORD 'super-pw-2718'"
echo "$DBHOST:$DBPORT:*:postgres:super-pw-2718" > ~/.pgpass
chmod 600 ~/.pgpass

setup=$(block postgresql-setup | grep -v '(your value)' | grep -v '(starts the program)')
[[ -n "$setup" ]] || { echo "the guide has no postgresql-setup block"; exit 1; }
start_over=$(block postgresql-start-over)
[[ -n "$start_over" ]] || { echo "the guide has no postgresql-start-over block"; exit 1; }
# Step 2 offers "demo" instead of "init"; after starting over the guide
# repeats the steps from 2 on.
init_line='$db --settings $owner init'
grep -qxF "$init_line" <<< "$setup" || { echo "the guide's step 2 has no line: $init_line"; exit 1; }
demo_setup=$(sed "s/^\$db --settings \$owner init\$/\$db --settings \$owner demo/" <<< "$setup" |
             awk '/^# 2\./ { from = 1 } from')
grep -q '^# 2\.' <<< "$demo_setup" || { echo "the guide's set-up has no step 2"; exit 1; }

rows() {
  PGPASSWORD="$OWNER_PASSWORD" psql -h "$DBHOST" -p "$DBPORT" -U pharmacy_owner -d hospital -At \
    -c "SELECT (SELECT COUNT(*) FROM Patient_Data.tbHospitalInfo) || ' ' || (SELECT COUNT(*) FROM
        Inventory.tbHospitalInfo) || ' ' || (SELECT COUNT(*) FROM Inventory.tbPharmaDiscountType)"
}

# Runs a set-up, then checks what it left: one row of each setting, the
# employee's log-on, the program role's rights.
check_setup() {
  echo "== the guide's set-up ($1)"
  set -x
  eval "$2"
  set +x

  echo "== one row of each of the hospital's settings"
  [[ "$(rows)" == "1 1 1" ]] || { echo "the settings tables hold $(rows) rows"; exit 1; }

  echo "== log on as the employee entered, on the workstation configured"
  out=$(PROBE_EMPLOYEE=1001 PROBE_PASSWORD="$FIRST_PASSWORD" PHARMACY_REPORTS_DIR="$source_dir/REPORTS" "$probe")
  echo "$out"
  grep -q '^MAIN 1001 Maria L. Santos$' <<< "$out" || { echo "the employee did not reach the main window"; exit 1; }

  echo "== the program role's rights: it works in the rows but reads or writes no password"
  for sql in "UPDATE password.tbpasswordmain SET Password = 'x'" "SELECT Password FROM password.tbpasswordmain"; do
    if PGPASSWORD="$PROGRAM_PASSWORD" psql -h "$DBHOST" -p "$DBPORT" -U pharmacy -d hospital -v ON_ERROR_STOP=1 \
         -c "$sql" >/dev/null 2>&1; then
      echo "the program role could run: $sql"; exit 1
    fi
  done

  echo "== start over"
  set -x
  eval "$start_over"
  set +x
  if build/hospitaldb/pharmacy-db --settings ~/pharmacy-owner.ini check; then
    echo "the databases are still there"; exit 1
  fi
}

check_setup init "$setup"
check_setup demo "$demo_setup"
build/hospitaldb/pharmacy-db --settings ~/pharmacy-owner.ini init

echo "== a hospital of the previous release, upgraded as the guide says"
eval "$start_over"
# Its databases as that release's demo made them, under this installation's
# roles.
sed -e 's/fixture_owner/pharmacy_owner/g' -e 's/fixture_program/pharmacy/g' \
    "$source_dir/tests/hospitaldb/released/schema-23/postgresql.sql" |
  PGPASSWORD="$OWNER_PASSWORD" psql -h "$DBHOST" -p "$DBPORT" -U pharmacy_owner -d hospital -q \
    -v ON_ERROR_STOP=1 >/dev/null
if out=$(build/hospitaldb/pharmacy-db check 2>&1); then
  echo "check took the previous release's databases: $out"; exit 1
fi
grep -qF '"pharmacy-db upgrade"' <<< "$out" || { echo "check does not name the upgrade: $out"; exit 1; }
upgrade=$(block postgresql-upgrade)
[[ -n "$upgrade" ]] || { echo "the guide has no postgresql-upgrade block"; exit 1; }
set -x
eval "$upgrade"
set +x
[[ -s hospital-before-upgrade.dump ]] || { echo "no backup was made"; exit 1; }
# It holds the password table: readable and writable by its owner only.
[[ "$(stat -c %a hospital-before-upgrade.dump)" == 600 ]] ||
  { echo "the backup is readable by others: $(stat -c %a hospital-before-upgrade.dump)"; exit 1; }
# The release's employees have passwords of another installation's cipher:
# the pharmacist gets one of this installation's, as step 4 enters it.
build/hospitaldb/pharmacy-db --settings ~/pharmacy-owner.ini add-employee 1001 --name "Maria L. Santos" \
    --rights all --password - <<< "$FIRST_PASSWORD"
out=$(PROBE_EMPLOYEE=1001 PROBE_PASSWORD="$FIRST_PASSWORD" PHARMACY_REPORTS_DIR="$source_dir/REPORTS" "$probe")
echo "$out"
grep -q '^MAIN 1001 Maria L. Santos$' <<< "$out" || { echo "the employee did not reach the main window"; exit 1; }
[[ "$(PGPASSWORD="$OWNER_PASSWORD" psql -h "$DBHOST" -p "$DBPORT" -U pharmacy_owner -d hospital -At \
      -c 'SELECT COUNT(*) FROM Inventory.tbInvStockcard')" == 31 ]] || { echo "stock-card lines were lost"; exit 1; }
echo "== done"
