#!/usr/bin/env bash
# Load benchmark of brindlemoor-server on loopback with wrk, beside Redis's own
# redis-benchmark on the same data in the same run: on a ranking of PLAYERS
# players, the reads (getcounter / GET, a ranking page of ten / ZREVRANGE,
# selfrank / ZREVRANK) and the writes from many distinct players (push / ZADD,
# setcounter / INCR), each at every connection count of CONNECTIONS, next to
# the bare /ping endpoint of the same HTTP stack. Not part of ctest; run it by
# hand. Then ranking pushes with the push rules and without them
# (--trust-pushes) in turns, and what the rules cost.
#   Tests/Bench/server-load.sh [BUILD_DIR]        (default build/bench)
# Settings (environment): PLAYERS (1000000), SESSIONS players writing (100000),
# DURATION seconds per measure (10), CONNECTIONS ("16 1000", kept alive),
# THREADS of wrk and redis-benchmark (4), REDIS_REQUESTS per Redis measure
# (500000), TARGET_MS mean latency at the fewest connections (2), TLS=1 for
# HTTPS (plain HTTP by default, as Redis speaks it), ROUNDS of pushes with
# and without the rules (3), RULES_COST_MAX per cent of push throughput (10),
# SERVER_OPTIONS for the server (for example "--threads 4"), THREAD_COUNTS of
# event-loop threads whose CPU per request is compared at the fewest
# connections ("1 6"; empty skips it). ROUNDS=0 or CONNECTIONS="" skip their parts.
# Exit status 3 when a target is missed: a mean latency over TARGET_MS at the
# fewest connections, push or setcounter below half of Redis's ZADD or INCR,
# or an error or client time-out at any count; 4 when the push rules cost
# more than RULES_COST_MAX.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/bench}
players=${PLAYERS:-1000000}
sessions=${SESSIONS:-100000}
sessions=$((players < sessions ? players : sessions))
duration=${DURATION:-10}
connection_counts=${CONNECTIONS-16 1000}
threads=${THREADS:-4}
redis_requests=${REDIS_REQUESTS:-500000}
target_ms=${TARGET_MS:-2}
tls=${TLS:-0}
rounds=${ROUNDS:-3}
rules_cost_max=${RULES_COST_MAX:-10}
thread_counts=${THREAD_COUNTS-1 6}

for tool in wrk redis-server redis-benchmark redis-cli curl python3; do
  command -v "$tool" >/dev/null || { echo "server-load: $tool is missing" >&2; exit 2; }
done
# shellcheck source=Tests/Bench/load-common.sh
. Tests/Bench/load-common.sh
. scripts/listening.sh
build_server "$build"

work=$(mktemp -d)
server_pid=""
redis_pid=""
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "$redis_pid" ]; then kill "$redis_pid" 2>/dev/null || true; wait "$redis_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

seconds_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }'; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Redis on a free loopback port in the work folder, with the durability the
# server's writes have (an answer once the write is in the log, before a
# disk sync): its append-only file synced every second, no rewrite while
# measuring. The seed loads it with the same ranking and counters.
redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work" --save '' --appendonly yes \
  --appendfsync everysec --auto-aof-rewrite-percentage 0 --daemonize no >"$work/redis.log" 2>&1 &
redis_pid=$!
for _ in $(seq 1 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done

echo "server-load: seeding $players players, $sessions of them with a session"
seed_started=$(date +%s%N)
"$build/Server/brindlemoor-server-seed" --db "$work/server.db" --players "$players" --sessions "$sessions" \
  --redis "127.0.0.1:$redis_port" >"$work/tokens.txt" 2>"$work/seed.log"
token=$(head -n1 "$work/tokens.txt")
seed_seconds=$(seconds_since "$seed_started")

# The server: plain HTTP on loopback unless TLS=1. The made-up runs of the
# comparison with Redis are taken without the push rules, which would refuse most.
# Every connection comes from the one loopback address: no share limit for it.
server_options=(--port 0 --db "$work/server.db" --connections-per-address 1000000)
# shellcheck disable=SC2206
server_options+=(${SERVER_OPTIONS:-})
curl_options=(-sS)
if [ "$tls" = 1 ]; then
  scripts/make-certs.sh "$work/certs" >/dev/null
  server_options+=(--cert "$work/certs/server.pem" --key "$work/certs/server-key.pem")
  curl_options+=(--cacert "$work/certs/ca.pem")
else
  server_options+=(--http)
fi
# Starts the server with extra options; sets url and base.
start_server() {
  "$build/Server/brindlemoor-server" "${server_options[@]}" "$@" >"$work/server.out" 2>"$work/server.log" &
  server_pid=$!
  url=$(wait_listening "$work/server.out" "$server_pid" 60) ||
    { echo "server-load: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
  base=${url%/}
}
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
start_started=$(date +%s%N)
start_server --trust-pushes
start_seconds=$(seconds_since "$start_started")
cookie="Cookie: orvane_session=$token"


# Every measured answer must be a success, or the figures measure errors.
check() {
  local body
  body=$(curl "${curl_options[@]}" -H "${2:-$cookie}" "$base$1")
  case "$body" in
    '{"result":0'*) ;;
    *) echo "server-load: $1 answers $body" >&2; exit 1 ;;
  esac
}
first_token=$(head -n1 "$work/tokens.txt")
check /ping
check /orvanesystem/api/gamers/getcounter/1/
check /orvanesystem/api/rankings/get/1/$((players / 2))/10/
check /orvanesystem/api/rankings/selfrank/1/
check /orvanesystem/api/rankings/push/100/14/0/1/MQ==/ "Cookie: orvane_session=$first_token"
first_token=$(sed -n 2p "$work/tokens.txt")
check /orvanesystem/api/gamers/setcounter/1/7/ "Cookie: orvane_session=$first_token"

write_page_lua "$work/page.lua" "$players"
# Writes: each request from a player drawn from the sessions, so the players are distinct.
for kind in push setcounter; do
  cat >"$work/$kind.lua" <<LUA
local tokens = {}
for line in io.lines("$work/tokens.txt") do tokens[#tokens + 1] = line end
local counter = 0
setup = function(thread) counter = counter + 1; thread:set("seed", counter) end
init = function() math.randomseed(20261225 + (seed or 0)) end
request = function()
  local headers = { Cookie = "orvane_session=" .. tokens[math.random(#tokens)] }
  local value = math.random(0, 200000)
  if "$kind" == "push" then
    return wrk.format("GET", "/orvanesystem/api/rankings/push/" .. value .. "/" .. math.floor(value / 7) .. "/" ..
      math.floor(value / 500) .. "/1/MQ==/", headers)
  end
  return wrk.format("GET", "/orvanesystem/api/gamers/setcounter/1/" .. value .. "/", headers)
end
LUA
done

# CPU time a process used so far (every thread), in clock ticks.
tick=$(getconf CLK_TCK)
ticks_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Microseconds of CPU per request from ticks used over a number of requests.
cpu_per() { awk -v t="$1" -v hz="$tick" -v n="$2" 'BEGIN { if (n > 0) printf "%.1f", t * 1e6 / hz / n; else print "-" }'; }

# Runs wrk; prints "requests/s mean-ms p99-ms max-ms errors server-cpu-us".
measure() {
  local count=$1
  shift
  local output before after
  before=$(ticks_of "$server_pid")
  output=$(wrk -t"$threads" -c"$count" -d"${duration}s" --timeout 10s --latency "$@")
  after=$(ticks_of "$server_pid")
  echo "$output" >>"$work/wrk.log"
  local requests
  requests=$(echo "$output" | awk '$2 == "requests" && $3 == "in" { print $1 }')
  echo "$(echo "$output" | wrk_figures) $(cpu_per $((after - before)) "${requests:-0}")"
}

# Runs redis-benchmark on one command; prints "requests/s mean-ms redis-cpu-us".
redis_measure() {
  local count=$1
  shift
  local before after figures
  before=$(ticks_of "$redis_pid")
  figures=$(redis-benchmark -p "$redis_port" -c "$count" -n "$redis_requests" -r "$players" --threads "$threads" \
    --csv "$@" | awk -F'"' 'NR == 2 { printf "%d %.3f\n", $4, $6 }')
  after=$(ticks_of "$redis_pid")
  echo "$figures $(cpu_per $((after - before)) "$redis_requests")"
}

echo "server-load: $players players seeded in ${seed_seconds}s; server up (rankings rebuilt) in ${start_seconds}s"
echo "server-load: ${duration}s per measure with wrk ($threads threads), $redis_requests requests per Redis measure;" \
  "$( [ "$tls" = 1 ] && echo HTTPS || echo plain HTTP) on loopback, kept-alive connections"
echo "server-load: cpu-us is the CPU time per request of the server's process and of Redis's, from /proc"
printf '%-22s %6s %10s %9s %9s %9s %7s %8s %14s %10s %9s %8s %6s\n' operation conns server/s mean-ms p99-ms max-ms \
  errors cpu-us "redis" redis/s mean-ms cpu-us ratio
status=0
fewest=$(echo "${connection_counts:-16}" | tr ' ' '\n' | sort -n | head -n1)
row() {
  local name=$1 count=$2 figures=$3 redis_name=$4 redis_figures=$5
  read -r rps mean p99 max errors cpu <<<"$figures"
  read -r redis_rps redis_mean redis_cpu <<<"${redis_figures:-0 0 -}"
  local ratio
  ratio=$(awk -v a="$rps" -v b="$redis_rps" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  printf '%-22s %6s %10s %9s %9s %9s %7s %8s %14s %10s %9s %8s %6s\n' "$name" "$count" "$rps" "$mean" "$p99" \
    "$max" "$errors" "$cpu" "$redis_name" "$redis_rps" "$redis_mean" "$redis_cpu" "$ratio"
  if [ "$errors" -gt 0 ]; then
    echo "server-load: $name at $count connections: $errors errors or time-outs" >&2
    status=3
  fi
  if [ "$count" = "$fewest" ] && [ "$name" != ping ] && awk -v m="$mean" -v t="$target_ms" 'BEGIN { exit !(m > t) }'; then
    echo "server-load: $name mean latency ${mean} ms at $count connections is over ${target_ms} ms" >&2
    status=3
  fi
  case "$name" in
    push | setcounter)
      if awk -v a="$rps" -v b="$redis_rps" 'BEGIN { exit !(a < b / 2) }'; then
        echo "server-load: $name at $count connections is below half of Redis's $redis_name" >&2
        status=3
      fi
      ;;
  esac
}
for count in $connection_counts; do
  row ping "$count" "$(measure "$count" "$base/ping")" PING "$(redis_measure "$count" PING)"
  row getcounter "$count" "$(measure "$count" -H "$cookie" "$base/orvanesystem/api/gamers/getcounter/1/")" \
    GET "$(redis_measure "$count" GET counter:__rand_int__)"
  row "ranking page (10)" "$count" "$(measure "$count" -H "$cookie" -s "$work/page.lua" "$base")" \
    "ZREVRANGE 10" "$(redis_measure "$count" ZREVRANGE ranking $((players / 2)) $((players / 2 + 9)))"
  row selfrank "$count" "$(measure "$count" -H "$cookie" "$base/orvanesystem/api/rankings/selfrank/1/")" \
    ZREVRANK "$(redis_measure "$count" ZREVRANK ranking __rand_int__)"
  row push "$count" "$(measure "$count" -s "$work/push.lua" "$base")" \
    ZADD "$(redis_measure "$count" ZADD ranking __rand_int__ __rand_int__)"
  row setcounter "$count" "$(measure "$count" -s "$work/setcounter.lua" "$base")" \
    INCR "$(redis_measure "$count" INCR counter:__rand_int__)"
done
# Push throughput with the push rules and without them (--trust-pushes), in
# turns, ROUNDS times, the side that goes first changing each round: the best
# of each side, so that the load of the machine and the growing file weigh on
# both alike. Plausible runs (100 m, no kill, the first hero) by the seeded
# players in turn, so each keeps to the rules' pace; any answer other than a
# success is counted.
cat >"$work/plausible.lua" <<LUA
local made = 0
local all = {}
setup = function(thread)
  thread:set("id", made)
  made = made + 1
  table.insert(all, thread)
end
init = function(args)
  tokens = {}
  for line in io.lines("$work/tokens.txt") do tokens[#tokens + 1] = line end
  index = id
  refused = 0
end
request = function()
  local token = tokens[index % #tokens + 1]
  index = index + $threads
  return wrk.format("GET", "/orvanesystem/api/rankings/push/100/100/0/0/MQ==/",
                    {["Cookie"] = "orvane_session=" .. token})
end
response = function(status, headers, body)
  if not string.find(body, '"result":0', 1, true) then refused = refused + 1 end
end
done = function(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(all) do total = total + thread:get("refused") end
  io.write("Non-2xx or Socket: " .. total .. "\n")
end
LUA
best_rules=0
best_trusted=0
measure_pushes() {
  local side=$1
  shift
  stop_server
  start_server "$@"
  local figures
  figures=$(measure "$fewest" -s "$work/plausible.lua" "$base")
  row "push, $side $round" "$fewest" "$figures" "" ""
  if [ "$side" = rules ]; then
    best_rules=$(awk -v a="$best_rules" -v b="${figures%% *}" 'BEGIN { print (b > a ? b : a) }')
  else
    best_trusted=$(awk -v a="$best_trusted" -v b="${figures%% *}" 'BEGIN { print (b > a ? b : a) }')
  fi
}
for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    measure_pushes rules
    measure_pushes trusted --trust-pushes
  else
    measure_pushes trusted --trust-pushes
    measure_pushes rules
  fi
done
if [ "$rounds" -gt 0 ]; then
  rules_cost=$(awk -v a="$best_rules" -v b="$best_trusted" 'BEGIN { printf "%.1f", (b - a) * 100 / b }')
  echo "server-load: pushes a second, best of $rounds: $best_rules with the push rules, $best_trusted trusted;" \
    "the rules cost ${rules_cost} % (target under $rules_cost_max %)"
  if awk -v c="$rules_cost" -v m="$rules_cost_max" 'BEGIN { exit !(c >= m) }'; then
    if [ "$status" -eq 0 ]; then status=4; fi
  fi
fi
# The same requests with each count of event-loop threads in turn, at the
# fewest connections: what more threads cost each request in CPU.
if [ -n "$thread_counts" ]; then
  echo "server-load: CPU per request (us) by event-loop threads, $fewest connections, requests/s beside"
  printf '%-22s' operation
  for n in $thread_counts; do printf ' %10s %8s' "$n-thr/s" "cpu-us"; done
  printf ' %6s\n' ratio
  declare -A thread_rows=()
  operations=(ping page selfrank push setcounter)
  for n in $thread_counts; do
    stop_server
    start_server --trust-pushes --threads "$n"
    for operation in "${operations[@]}"; do
      case "$operation" in
        ping) figures=$(measure "$fewest" "$base/ping") ;;
        page) figures=$(measure "$fewest" -H "$cookie" -s "$work/page.lua" "$base") ;;
        selfrank) figures=$(measure "$fewest" -H "$cookie" "$base/orvanesystem/api/rankings/selfrank/1/") ;;
        *) figures=$(measure "$fewest" -s "$work/$operation.lua" "$base") ;;
      esac
      read -r rps _ _ _ errors cpu <<<"$figures"
      if [ "$errors" -gt 0 ]; then
        echo "server-load: $operation with $n threads: $errors errors or time-outs" >&2
        status=3
      fi
      thread_rows[$operation]="${thread_rows[$operation]:-} $rps $cpu"
    done
  done
  for operation in "${operations[@]}"; do
    # shellcheck disable=SC2086
    set -- ${thread_rows[$operation]}
    printf '%-22s' "$operation"
    first_cpu=$2
    last_cpu=$2
    while [ $# -ge 2 ]; do
      printf ' %10s %8s' "$1" "$2"
      last_cpu=$2
      shift 2
    done
    awk -v a="$last_cpu" -v b="$first_cpu" 'BEGIN { if (b > 0) printf " %6.2f\n", a / b; else print " -" }'
  done
fi
echo "server-load: machine $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
