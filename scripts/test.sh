#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: on SQLite, and on a
# PostgreSQL server started here on 127.0.0.1 (or the one PHARMACY_TEST_PG
# names, as a libpq connection string of a role that may create databases).
# The tests work there as the program role "pharmacy_program" (or the role
# PHARMACY_TEST_PG_ROLE names), with an installation's rights.  The tests that
# need a superuser (the README's PostgreSQL commands, server restarts) start
# a server of their own through CTest (tests/support/pg-private.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh tests

pgdir=""
stop_pg() {
  if [[ -n "$pgdir" ]]; then
    as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pgdir"
  fi
}
as_pg() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

if [[ -z "${PHARMACY_TEST_PG:-}" ]]; then
  pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  port=${PHARMACY_TEST_PG_PORT:-54329}
  pgdir=$(mktemp -d /tmp/pharmacy-pg.XXXXXX)
  trap stop_pg EXIT
  [[ $(id -u) -eq 0 ]] && chown postgres "$pgdir"
  as_pg "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres >/dev/null
  as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
        -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
  psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q \
       -c "CREATE ROLE pharmacy LOGIN CREATEDB" -c "CREATE DATABASE pharmacy_admin OWNER pharmacy" \
       -c "CREATE ROLE pharmacy_program LOGIN"
  export PHARMACY_TEST_PG="host=127.0.0.1 port=$port dbname=pharmacy_admin user=pharmacy"
fi

cd build-tests
ctest -j"${PHARMACY_JOBS:-$(nproc)}" --output-on-failure --no-tests=error
