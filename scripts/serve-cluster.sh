#!/usr/bin/env bash
# The game server past one machine, on this one: a PostgreSQL cluster, a
# Redis server, N brindlemoor-server instances on loopback ports and haproxy
# in front of them (HTTPS, health checks on /health), all under
# $BRINDLEMOOR_DATA/cluster (default data/cluster). Prints "listening on URL" (the balancer) once every
# part is up, then watches them: a part that ends is started again, at once
# the first time and after a back-off of up to 30 s when it keeps ending,
# each time with a line on stderr. Stops everything it started on Ctrl-C or
# SIGTERM.
#   scripts/serve-cluster.sh [--instances N] [--http] [--server-bin FILE]
#       [--redis-replicas N] [--cpus PART=LIST]... [-- SERVER OPTIONS...]
# --http: plain HTTP at the front, on loopback only (for tests).
# --redis-replicas: N Redis replicas of the primary (replicaof), which the
# instances read ranking pages and ranks from (--redis-replica).
# --cpus: pins a part (postgres, redis, replicas, haproxy, instances) to
# cores, a taskset list ("0-2", "3,5"); the instances and the replicas take
# one core of their list each, in turn. haproxy runs one thread per core it
# is given.
# Options after "--" go to every instance (for example --session-seconds 600).
# A file DIR/PART.hold (PART: postgres, redis, redis-replica-N, server-N, haproxy) keeps
# that part from being started again while it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

instances=2
replica_count=0
is_http=0
server_bin=${BRINDLEMOOR_SERVER_BIN:-build/${PRESET:-default}/Server/brindlemoor-server}
server_options=()
declare -A cpus=()
while [ $# -gt 0 ]; do
  case "$1" in
    --instances)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]?$ ]]; then
        echo "serve-cluster: --instances takes 1 to 99" >&2
        exit 2
      fi
      instances=$2; shift 2 ;;
    --http) is_http=1; shift ;;
    --redis-replicas)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]$ ]]; then
        echo "serve-cluster: --redis-replicas takes 0 to 9" >&2
        exit 2
      fi
      replica_count=$2; shift 2 ;;
    --server-bin) [ $# -ge 2 ] || { echo "serve-cluster: --server-bin needs a value" >&2; exit 2; }; server_bin=$2; shift 2 ;;
    --cpus)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^(postgres|redis|replicas|haproxy|instances)=[0-9][0-9,-]*$ ]]; then
        echo "serve-cluster: --cpus takes PART=LIST (postgres, redis, replicas, haproxy, instances)" >&2
        exit 2
      fi
      cpus[${2%%=*}]=${2#*=}; shift 2 ;;
    --) shift; server_options=("$@"); break ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve-cluster: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in redis-server redis-cli haproxy; do
  command -v "$tool" >/dev/null || { echo "serve-cluster: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$server_bin" ] || { echo "serve-cluster: no server at $server_bin (build it, or give --server-bin)" >&2; exit 2; }
server_bin=$(cd "$(dirname "$server_bin")" && pwd)/$(basename "$server_bin")

data=${BRINDLEMOOR_DATA:-data}
dir="$data/cluster"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

say() { echo "serve-cluster: $*" >&2; }

# Each part by name: its process, when it last started, how often in a row
# it ended soon after, and when it may start again.
declare -A pid_of=() started_at=() failures=() due_at=()
is_stopping=0
cleanup() {
  trap - EXIT INT TERM
  is_stopping=1
  local part
  for part in "${!pid_of[@]}"; do
    [ "$part" = postgres ] || kill "${pid_of[$part]}" 2>/dev/null || true
  done
  for part in "${!pid_of[@]}"; do
    [ "$part" = postgres ] || wait "${pid_of[$part]}" 2>/dev/null || true
  done
  "$repo/scripts/pg-cluster.sh" stop "$dir/postgres" || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The command prefix that pins a part to its cores; the Nth instance takes
# the Nth core of the instances' list, round the list.
pinned() {
  local part=$1 index=${2:-0} list
  list=${cpus[$part]:-}
  [ -n "$list" ] || return 0
  if [ "$part" = instances ] || [ "$part" = replicas ]; then
    local cores=()
    read -r -a cores <<<"$(expand_cpus "$list")"
    list=${cores[$((index % ${#cores[@]}))]}
  fi
  echo taskset -c "$list"
}
expand_cpus() {
  local range out=()
  IFS=, read -r -a ranges <<<"$1"
  for range in "${ranges[@]}"; do
    local first=${range%-*} last=${range#*-} core
    for ((core = first; core <= last; ++core)); do out+=("$core"); done
  done
  echo "${out[@]}"
}

# Each port is chosen right before its first start (another program may
# take a port chosen long before); a part started again takes its own back,
# so haproxy's servers and the instances' Redis address stay right.
declare -A instance_port=()

# The starts of each part; each sets pid_of[part] and writes DIR/PART.pid.
# $(pinned ...) expands to nothing or to "taskset -c LIST", one word each.
start_postgres() {
  # shellcheck disable=SC2046
  conninfo=$($(pinned postgres) "$repo/scripts/pg-cluster.sh" start "$dir/postgres") || return 1
  pid_of[postgres]=$(head -n1 "$dir/postgres/pg/postmaster.pid")
}
start_redis() {
  mkdir -p "$dir/redis"
  # Redis keeps its data across its own restarts (append-only file); the
  # servers rebuild a ranking it lost anyway.
  # shellcheck disable=SC2046
  $(pinned redis) redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir/redis" --appendonly yes \
    --repl-diskless-sync-delay 0 --logfile "$dir/redis/redis.log" &
  pid_of[redis]=$!
  echo "$redis_port" >"$dir/redis/port"
}
# A replica keeps no file of its own: started again, it copies the primary.
start_replica() {
  local i=$1
  mkdir -p "$dir/redis-replica-$i"
  # shellcheck disable=SC2046
  $(pinned replicas "$((i - 1))") redis-server --port "${replica_ports[$i]}" --bind 127.0.0.1 \
    --dir "$dir/redis-replica-$i" --appendonly no --save "" --replicaof 127.0.0.1 "$redis_port" \
    --logfile "$dir/redis-replica-$i/redis.log" &
  pid_of[redis-replica-$i]=$!
}
start_server() {
  local i=$1
  # The instances speak plain HTTP on loopback: TLS ends at the balancer,
  # which names each client in a PROXY line (send-proxy) so that the
  # instances' limits count clients, not the balancer.
  # shellcheck disable=SC2046
  $(pinned instances "$((i - 1))") "$server_bin" --http --host 127.0.0.1 --port "${instance_port[$i]:-0}" \
    --postgres "$conninfo" --redis "127.0.0.1:$redis_port" ${replica_options[@]+"${replica_options[@]}"} \
    --balancers 127.0.0.1 ${server_options[@]+"${server_options[@]}"} >"$dir/server-$i.out" 2>>"$dir/server-$i.log" &
  pid_of[server-$i]=$!
}
start_haproxy() {
  # shellcheck disable=SC2046
  $(pinned haproxy) haproxy -f "$dir/haproxy.cfg" -db >>"$dir/haproxy.log" 2>&1 &
  pid_of[haproxy]=$!
}
start_part() {
  local part=$1
  case $part in
    postgres) start_postgres ;;
    redis) start_redis ;;
    redis-replica-*) start_replica "${part#redis-replica-}" ;;
    server-*) start_server "${part#server-}" ;;
    haproxy) start_haproxy ;;
  esac || return 1
  started_at[$part]=$EPOCHREALTIME
  echo "${pid_of[$part]}" >"$dir/$part.pid"
}

source scripts/listening.sh
redis_answers() {
  for _ in $(seq 1 100); do
    redis-cli -p "$1" ping >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

start_part postgres || { say "PostgreSQL did not start"; exit 1; }
redis_port=$(free_port)
start_part redis
redis_answers "$redis_port" || { say "Redis did not start"; exit 1; }

declare -A replica_ports=()
replica_options=()
for i in $(seq 1 "$replica_count"); do
  replica_ports[$i]=$(free_port)
  start_part "redis-replica-$i"
  redis_answers "${replica_ports[$i]}" || { say "Redis replica $i did not start"; exit 1; }
  replica_options+=(--redis-replica "127.0.0.1:${replica_ports[$i]}")
done

servers=""
for i in $(seq 1 "$instances"); do
  : >"$dir/server-$i.log"
  start_part "server-$i"
done
for i in $(seq 1 "$instances"); do
  url=$(wait_listening "$dir/server-$i.out" "${pid_of[server-$i]}" 15) ||
    { say "instance $i did not start:"; cat "$dir/server-$i.log" >&2; exit 1; }
  url=${url%/}
  instance_port[$i]=${url##*:}
  servers+="    server s$i 127.0.0.1:${instance_port[$i]} check send-proxy"$'\n'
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
# One thread per core haproxy may use: with one, its core limits the cluster.
haproxy_threads=1
if [ -n "${cpus[haproxy]:-}" ]; then
  haproxy_threads=$(expand_cpus "${cpus[haproxy]}" | wc -w)
fi
cat >"$dir/haproxy.cfg" <<CFG
global
    maxconn 8000
    nbthread $haproxy_threads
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
: >"$dir/haproxy.log"
start_part haproxy
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$front_port") 2>/dev/null && break
  kill -0 "${pid_of[haproxy]}" 2>/dev/null || { say "haproxy did not start:"; cat "$dir/haproxy.log" >&2; exit 1; }
  sleep 0.05
done
# Every instance answers its health check before the address goes out.
for i in $(seq 1 "$instances"); do
  for _ in $(seq 1 100); do
    curl -sf "http://127.0.0.1:${instance_port[$i]}/health" >/dev/null 2>&1 && break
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
say "$instances instances, PostgreSQL ($conninfo), Redis 127.0.0.1:$redis_port with $replica_count replicas," \
  "haproxy with $haproxy_threads threads; files in $dir"
echo "listening on $scheme://127.0.0.1:$front_port/"

# The watch. A part that ran a while before it ended starts again at once;
# one that keeps ending waits 0.5 s, then 1, 2, 4... up to 30 s, so a part
# that cannot start (its port taken, its disk full) does not spin.
parts=(postgres redis)
for i in $(seq 1 "$replica_count"); do parts+=("redis-replica-$i"); done
for i in $(seq 1 "$instances"); do parts+=("server-$i"); done
parts+=(haproxy)
micros() { echo "${EPOCHREALTIME/./}"; }
# Notes that a part ended (or did not start) and when it may start again.
ended() {
  local part=$1 what=$2 ran delay
  ran=$((now - ${started_at[$part]/./}))
  # One that ran over 10 s starts its back-off again.
  [ "$ran" -lt 10000000 ] || failures[$part]=0
  delay=0
  [ "${failures[$part]}" -eq 0 ] || delay=$((500000 << (failures[$part] - 1)))
  [ "$delay" -le 30000000 ] || delay=30000000
  [ "${failures[$part]}" -ge 8 ] || failures[$part]=$((failures[$part] + 1))
  due_at[$part]=$((now + delay))
  pid_of[$part]=""
  say "$part $what after $((ran / 1000)) ms; starting it again in $((delay / 1000)) ms"
}
for part in "${parts[@]}"; do failures[$part]=0; due_at[$part]=0; done
while [ "$is_stopping" -eq 0 ]; do
  now=$(micros)
  for part in "${parts[@]}"; do
    pid=${pid_of[$part]}
    if [ -n "$pid" ]; then
      kill -0 "$pid" 2>/dev/null && continue
      status=0
      [ "$part" = postgres ] || { wait "$pid" 2>/dev/null || status=$?; }
      ended "$part" "(pid $pid) ended with status $status"
    fi
    [ ! -e "$dir/$part.hold" ] || continue
    [ "$now" -ge "${due_at[$part]}" ] || continue
    if start_part "$part"; then
      say "$part started again (pid ${pid_of[$part]})"
    else
      started_at[$part]=$EPOCHREALTIME
      ended "$part" "did not start"
    fi
  done
  sleep 0.2 &
  wait $! || true
done
