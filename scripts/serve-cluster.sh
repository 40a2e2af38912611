#!/usr/bin/env bash
# The game server past one machine, on this one: a PostgreSQL cluster, a
# Redis server, N brindlemoor-server instances on free loopback ports and
# haproxy in front of them (HTTPS, health checks on /health), all under
# $BRINDLEMOOR_DATA/cluster (default data/cluster). Prints
# "listening on URL" (the balancer) once every part is up, and stops
# everything it started on Ctrl-C or SIGTERM.
#   scripts/serve-cluster.sh [--instances N] [--http] [--server-bin FILE] [-- SERVER OPTIONS...]
# --http: plain HTTP at the front, on loopback only (for tests). Options
# after "--" go to every instance (for example --session-seconds 600).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

instances=2
is_http=0
server_bin=${BRINDLEMOOR_SERVER_BIN:-build/${PRESET:-default}/Server/brindlemoor-server}
server_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --instances)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]?$ ]]; then
        echo "serve-cluster: --instances takes 1 to 99" >&2
        exit 2
      fi
      instances=$2; shift 2 ;;
    --http) is_http=1; shift ;;
    --server-bin) [ $# -ge 2 ] || { echo "serve-cluster: --server-bin needs a value" >&2; exit 2; }; server_bin=$2; shift 2 ;;
    --) shift; server_options=("$@"); break ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve-cluster: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in redis-server haproxy; do
  command -v "$tool" >/dev/null || { echo "serve-cluster: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$server_bin" ] || { echo "serve-cluster: no server at $server_bin (build it, or give --server-bin)" >&2; exit 2; }

data=${BRINDLEMOOR_DATA:-data}
dir="$data/cluster"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

pids=()
redis_pid=""
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$redis_pid" ]; then kill "$redis_pid" 2>/dev/null || true; wait "$redis_pid" 2>/dev/null || true; fi
  "$repo/scripts/pg-cluster.sh" stop "$dir/postgres" || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits for "listening on URL" in a file; prints the URL.
wait_listening() {
  local file=$1 pid=$2 url=""
  for _ in $(seq 1 300); do
    url=$(sed -n 's/^listening on //p' "$file" 2>/dev/null | head -n1 || true)
    [ -n "$url" ] && { echo "$url"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

conninfo=$("$repo/scripts/pg-cluster.sh" start "$dir/postgres")

mkdir -p "$dir/redis"
redis_port=$(free_port)
# Redis keeps its data across its own restarts (append-only file); the
# servers rebuild a ranking it lost anyway.
redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir/redis" --appendonly yes \
  --logfile "$dir/redis/redis.log" &
redis_pid=$!
echo "$redis_port" >"$dir/redis/port"
for _ in $(seq 1 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.05
done
redis-cli -p "$redis_port" ping >/dev/null 2>&1 || { echo "serve-cluster: Redis did not start" >&2; exit 1; }

# The instances speak plain HTTP on loopback: TLS ends at the balancer.
servers=""
for i in $(seq 1 "$instances"); do
  "$server_bin" --http --host 127.0.0.1 --port 0 --postgres "$conninfo" --redis "127.0.0.1:$redis_port" \
    ${server_options[@]+"${server_options[@]}"} >"$dir/server-$i.out" 2>"$dir/server-$i.log" &
  pids+=($!)
  echo "$!" >"$dir/server-$i.pid"
done
for i in $(seq 1 "$instances"); do
  url=$(wait_listening "$dir/server-$i.out" "${pids[$((i - 1))]}") ||
    { echo "serve-cluster: instance $i did not start:" >&2; cat "$dir/server-$i.log" >&2; exit 1; }
  address=${url#http://}
  servers+="    server s$i ${address%/} check"$'\n'
done

front_port=$(free_port)
if [ "$is_http" -eq 1 ]; then
  bind="bind 127.0.0.1:$front_port"
  scheme=http
else
  "$repo/scripts/make-certs.sh" "$data/certs" >/dev/null
  cat "$data/certs/server.pem" "$data/certs/server-key.pem" >"$dir/front.pem"
  chmod 600 "$dir/front.pem"
  bind="bind 127.0.0.1:$front_port ssl crt $dir/front.pem alpn http/1.1"
  scheme=https
fi
cat >"$dir/haproxy.cfg" <<CFG
global
    maxconn 8000
    log stderr format short local0 warning

defaults
    mode http
    log global
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    timeout http-keep-alive 10s
    # A request that could not reach an instance goes to another one; one
    # that reached it is never sent twice (a push would count twice).
    retries 2
    retry-on conn-failure
    option redispatch

frontend game
    $bind
    # Health and metrics are for the balancer and the operator, on each instance.
    http-request deny deny_status 404 if { path /health } || { path /metrics }
    default_backend instances

backend instances
    balance roundrobin
    option httpchk GET /health
    http-check expect status 200
    default-server inter 500ms fall 2 rise 2
$servers
CFG
haproxy -f "$dir/haproxy.cfg" -db >"$dir/haproxy.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$front_port") 2>/dev/null && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "serve-cluster: haproxy did not start:" >&2; cat "$dir/haproxy.log" >&2; exit 1; }
  sleep 0.05
done
# Every instance answers its health check before the address goes out.
for i in $(seq 1 "$instances"); do
  address=$(sed -n 's/^listening on http:\/\///p' "$dir/server-$i.out" | head -n1)
  for _ in $(seq 1 100); do
    curl -sf "http://${address}health" >/dev/null 2>&1 && break
    sleep 0.05
  done
done
# haproxy takes an instance in after two passed checks of its own: the
# address goes out once a request through it reaches an instance.
front_check=(curl -sf -o /dev/null)
[ "$is_http" -eq 1 ] || front_check+=(--cacert "$data/certs/ca.pem")
for _ in $(seq 1 200); do
  "${front_check[@]}" "$scheme://127.0.0.1:$front_port/ping" 2>/dev/null && break
  sleep 0.05
done
echo "serve-cluster: $instances instances, PostgreSQL ($conninfo), Redis 127.0.0.1:$redis_port; files in $dir" >&2
echo "listening on $scheme://127.0.0.1:$front_port/"
wait "${pids[-1]}"
