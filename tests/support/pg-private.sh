#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, for the tests that need what the
# shared test server does not give: its superuser (roles), log-ons with a
# password, and stopping or restarting it in the middle of a session.
#
#   pg-private.sh start  STATE   make and start a server; STATE (a file) then
#                                tells where it runs (PRIVATE_PG_SOCKET,
#                                PRIVATE_PG_PORT, PRIVATE_PG_DIR), or why there
#                                is none (PRIVATE_PG_UNAVAILABLE) for the tests
#                                to skip with
#   pg-private.sh halt   STATE   stop it, keeping its data
#   pg-private.sh halt-now STATE stop it at once, as a crash or a power cut
#                                would (each session is told with a warning)
#   pg-private.sh resume STATE   start it again
#   pg-private.sh restart STATE  restart it (every connection is cut)
#   pg-private.sh stop   STATE   stop it and remove it
#
# The superuser "postgres" logs on without a password through the socket;
# every log-on over TCP (127.0.0.1) needs the role's password.  Run as root,
# the server runs as the user postgres, as Debian's own servers do.
set -uo pipefail
command=${1:?command}
state=${2:?state file}

as_pg() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}
unavailable() {
  echo "PRIVATE_PG_UNAVAILABLE=\"$1\"" > "$state"
  echo "pg-private: no private PostgreSQL server: $1" >&2
  exit 0
}

case "$command" in
start)
  rm -f "$state"
  pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [[ -x "$pgbin/initdb" ]] || unavailable "PostgreSQL's server programs are not installed"
  if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then unavailable "there is no user postgres to run it"; fi
  dir=$(mktemp -d /tmp/pharmacy-pgp.XXXXXX)
  chmod 755 "$dir"
  [[ $(id -u) -eq 0 ]] && chown postgres "$dir"
  as_pg "$pgbin/initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
        >"$dir/initdb.log" 2>&1 || { rm -rf "$dir"; unavailable "initdb failed"; }
  for try in $(seq 1 20); do
    port=$((20000 + RANDOM % 20000))
    options="-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60"
    if as_pg "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 -o "$options" start \
         >/dev/null 2>&1; then
      cat > "$state" <<STATE
PRIVATE_PG_OPTIONS="$options"
PRIVATE_PG_BIN="$pgbin"
PRIVATE_PG_DIR="$dir"
PRIVATE_PG_SOCKET="$dir"
PRIVATE_PG_PORT=$port
STATE
      exit 0
    fi
  done
  rm -rf "$dir"
  unavailable "the server did not start on any port tried"
  ;;
halt | halt-now | resume | restart | stop)
  [[ -f "$state" ]] || exit 0
  # shellcheck disable=SC1090
  source "$state"
  [[ -n "${PRIVATE_PG_UNAVAILABLE:-}" ]] && exit 0
  ctl=("$PRIVATE_PG_BIN/pg_ctl" -D "$PRIVATE_PG_DIR/data" -l "$PRIVATE_PG_DIR/server.log" -w -t 60)
  case "$command" in
    halt) as_pg "${ctl[@]}" -m fast stop >/dev/null ;;
    halt-now) as_pg "${ctl[@]}" -m immediate stop >/dev/null ;;
    resume) as_pg "${ctl[@]}" -o "$PRIVATE_PG_OPTIONS" start >/dev/null ;;
    restart) as_pg "${ctl[@]}" -m fast restart >/dev/null ;;
    stop)
      as_pg "${ctl[@]}" -m immediate stop >/dev/null 2>&1
      rm -rf "$PRIVATE_PG_DIR" "$state"
      ;;
  esac
  ;;
*)
  echo "pg-private: unknown command $command" >&2
  exit 2
  ;;
esac
