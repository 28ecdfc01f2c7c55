# Sourced by the test scripts: starts what the tests need beside them, and
# stops it and removes its folders when the script ends:
# - a PostgreSQL server on 127.0.0.1, unless PHARMACY_TEST_PG names one (a
#   libpq connection string of a role that may create databases); exports
#   PHARMACY_TEST_PG;
# - an X display for the tests that look at windows as a desktop shows them
#   (tests/support/XDisplay.h): a virtual X server (Xvfb, 1280 x 1024) with
#   the openbox window manager and no compositor, unless
#   PHARMACY_TEST_X_DISPLAY names one; exports PHARMACY_TEST_X_DISPLAY.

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

xdir=""
xpids=()
stop_x() {
  for pid in "${xpids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${xpids[@]}"; do wait "$pid" 2>/dev/null || true; done
  xpids=()
  [[ -n "$xdir" ]] && rm -rf "$xdir"
  xdir=""
}
on_exit stop_x

if [[ -z "${PHARMACY_TEST_X_DISPLAY:-}" ]]; then
  xdir=$(mktemp -d /tmp/pharmacy-x.XXXXXX)
  # Xvfb takes a display number that no other X server has and writes it
  # once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xdir/display" >"$xdir/xvfb.log" 2>&1 &
  xpids+=($!)
  for ((i = 0; i < 300; i++)); do
    [[ -s "$xdir/display" ]] && break
    kill -0 "${xpids[0]}" 2>/dev/null || break
    sleep 0.1
  done
  xdisplay=$(tr -d '[:space:]' < "$xdir/display")
  if [[ -z "$xdisplay" ]]; then
    echo "The tests' X server did not start: $(tail -n 5 "$xdir/xvfb.log")" >&2
    exit 1
  fi
  # The window manager runs its start-up command once it manages the
  # display's windows.
  DISPLAY=":$xdisplay" openbox --startup "touch $xdir/wm-ready" >"$xdir/openbox.log" 2>&1 &
  xpids+=($!)
  for ((i = 0; i < 300; i++)); do
    [[ -e "$xdir/wm-ready" ]] && break
    kill -0 "${xpids[1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -e "$xdir/wm-ready" ]]; then
    echo "The tests' window manager did not start: $(tail -n 5 "$xdir/openbox.log")" >&2
    exit 1
  fi
  export PHARMACY_TEST_X_DISPLAY=":$xdisplay"
fi
