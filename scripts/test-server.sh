# Sourced by the test scripts: starts a PostgreSQL server on 127.0.0.1 for
# the tests, unless PHARMACY_TEST_PG names one (a libpq connection string of
# a role that may create databases), and exports PHARMACY_TEST_PG.  The
# server is stopped and its folder removed when the script ends.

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
# Runs at the script's end: stop_pg and what the script adds (on_exit).
exit_steps=(stop_pg)
on_exit() { exit_steps+=("$1"); }
run_exit_steps() { for step in "${exit_steps[@]}"; do "$step"; done; }
trap run_exit_steps EXIT

if [[ -z "${PHARMACY_TEST_PG:-}" ]]; then
  pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  pgdir=$(mktemp -d /tmp/pharmacy-pg.XXXXXX)
  [[ $(id -u) -eq 0 ]] && chown postgres "$pgdir"
  as_pg "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres >/dev/null
  # The port PHARMACY_TEST_PG_PORT names, else 54329 or, where another
  # server has it (the tests of another checkout running at the same time),
  # the first of some others that is free.
  if [[ -n "${PHARMACY_TEST_PG_PORT:-}" ]]; then
    ports=("$PHARMACY_TEST_PG_PORT")
  else
    ports=(54329)
    for ((i = 0; i < 20; i++)); do ports+=($((20000 + RANDOM % 20000))); done
  fi
  port=""
  for try in "${ports[@]}"; do
    if as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
         -o "-p $try -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start \
         >/dev/null 2>&1; then
      port=$try
      break
    fi
  done
  if [[ -z "$port" ]]; then
    echo "The tests' PostgreSQL server did not start on any port tried (${ports[*]}): see $pgdir/server.log" >&2
    pgdir=""
    exit 1
  fi
  psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q \
       -c "CREATE ROLE pharmacy LOGIN CREATEDB" -c "CREATE DATABASE pharmacy_admin OWNER pharmacy" \
       -c "CREATE ROLE pharmacy_program LOGIN"
  export PHARMACY_TEST_PG="host=127.0.0.1 port=$port dbname=pharmacy_admin user=pharmacy"
fi
