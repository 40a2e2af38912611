#!/usr/bin/env bash
# A PostgreSQL cluster of its own in a folder, on a free loopback port, with
# no system service: what the cluster script, the tests and the benchmark use.
#   scripts/pg-cluster.sh start DIR [postgres -c settings...]
#       initdb where DIR/pg is missing, then start; prints the conninfo of
#       the database "brindlemoor" (also written to DIR/conninfo)
#   scripts/pg-cluster.sh stop DIR
#   scripts/pg-cluster.sh restart DIR       same port, same data
# PostgreSQL refuses to run as root; as root the cluster runs as PG_USER
# (default nobody), which owns DIR.
set -euo pipefail

bin=${PG_BIN:-}
if [ -z "$bin" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && bin=$candidate
  done
fi
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-cluster: no PostgreSQL server binaries (apt-get install postgresql)" >&2
  exit 2
fi

command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: pg-cluster.sh start|stop|restart DIR" >&2
  exit 2
fi
shift 2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "${PG_USER:-nobody}" -- "$@"
  else
    "$@"
  fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null ||
    echo $((20000 + RANDOM % 20000))
}

start() {
  if [ ! -f "$dir/pg/PG_VERSION" ]; then
    if [ "$(id -u)" -eq 0 ]; then
      chown "${PG_USER:-nobody}" "$dir"
      as_owner test -w "$dir" ||
        { echo "pg-cluster: ${PG_USER:-nobody} cannot reach $dir (a folder above it is private)" >&2; exit 1; }
    fi
    as_owner "$bin/initdb" -D "$dir/pg" -U brindlemoor -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  local port
  port=$(cat "$dir/port" 2>/dev/null || free_port)
  # Left running by a run that did not stop it: use it as it is.
  if [ -f "$dir/pg/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$dir/pg" status >/dev/null 2>&1; then
    echo "host=127.0.0.1 port=$port user=brindlemoor dbname=brindlemoor" | tee "$dir/conninfo"
    return 0
  fi
  echo "$port" >"$dir/port"
  local settings=(-c "listen_addresses=127.0.0.1" -c "port=$port" -c "unix_socket_directories=$dir"
    -c "max_connections=${PG_MAX_CONNECTIONS:-200}")
  for extra in "$@"; do settings+=(-c "$extra"); done
  as_owner "$bin/pg_ctl" -D "$dir/pg" -l "$dir/postgres.log" -w -t 30 -o "${settings[*]}" start >/dev/null ||
    { tail -n 20 "$dir/postgres.log" >&2; exit 1; }
  local conninfo="host=127.0.0.1 port=$port user=brindlemoor dbname=brindlemoor"
  if ! "$bin/psql" -qAt -d "host=127.0.0.1 port=$port user=brindlemoor dbname=postgres" \
      -c "SELECT 1 FROM pg_database WHERE datname = 'brindlemoor'" | grep -q 1; then
    "$bin/createdb" -h 127.0.0.1 -p "$port" -U brindlemoor brindlemoor
  fi
  echo "$conninfo" >"$dir/conninfo"
  echo "$conninfo"
}

stop() {
  if [ -f "$dir/pg/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/pg" -m fast -w -t 30 stop >/dev/null 2>&1 || true
  fi
}

case "$command" in
  start) start "$@" ;;
  stop) stop ;;
  restart) stop; start "$@" ;;
  *) echo "pg-cluster: unknown command $command" >&2; exit 2 ;;
esac
