#!/usr/bin/env bash
# Load benchmark of the server's backends with wrk on loopback (plain HTTP),
# on a ranking of PLAYERS players: getcounter, a ranking page at a random
# offset, selfrank, and a push from many distinct players, for
#   (a) the embedded server (SQLite, in-process ranking),
#   (b) one instance on PostgreSQL + Redis,
#   (c) two and four instances behind haproxy (scripts/serve-cluster.sh),
# and beside them, in the same run, redis-benchmark's ZREVRANK and ZREVRANGE
# on the same sorted set. Not part of ctest; run it by hand:
#   Tests/Bench/cluster-load.sh [BUILD_DIR]      (default build/bench)
# Settings (environment): PLAYERS (1000000), DURATION seconds per line (5),
# CONNECTIONS (64, kept alive), THREADS of wrk (4), PUSHERS sessions (2000),
# INSTANCES the counts behind haproxy ("2 4"), WARMUP seconds of unmeasured
# load before each row (3: a fresh database reads its pages in first),
# SERVER_OPTIONS for every instance (for example "--store-connections 64").
# Beside the table it prints, for each cell, the cores each part used
# (server instances, PostgreSQL, Redis, haproxy, and the rest: wrk and
# whatever else ran on the cores this script may use). Pin it to a set of
# cores with taskset to keep other work off them; the breakdown counts those.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

build=${1:-build/bench}
players=${PLAYERS:-1000000}
duration=${DURATION:-5}
warmup=${WARMUP:-3}
connections=${CONNECTIONS:-64}
threads=${THREADS:-4}
pushers=${PUSHERS:-2000}
counts=${INSTANCES:-2 4}

for tool in wrk redis-benchmark redis-cli haproxy curl; do
  command -v "$tool" >/dev/null || { echo "cluster-load: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
# shellcheck source=Tests/Bench/load-common.sh
. Tests/Bench/load-common.sh
if [ ! -x "$build/Server/brindlemoor-server" ] || [ ! -x "$build/Server/brindlemoor-server-seed" ]; then
  build_server "$build"
fi
server="$root/$build/Server/brindlemoor-server"
seed="$root/$build/Server/brindlemoor-server-seed"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  "$root/scripts/pg-cluster.sh" stop "$work/cluster/postgres" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits for "listening on URL" in a file; prints the URL without its final '/'.
wait_listening() {
  local url=""
  for _ in $(seq 1 1200); do
    url=$(sed -n 's/^listening on //p' "$1" 2>/dev/null | head -n1 || true)
    [ -n "$url" ] && { echo "${url%/}"; return 0; }
    sleep 0.1
  done
  echo "cluster-load: nothing listening in $1" >&2
  return 1
}

echo "cluster-load: seeding $players players into SQLite and PostgreSQL"
"$seed" --db "$work/embedded.db" --players "$players" --sessions "$((pushers + 1))" >"$work/embedded.tokens" 2>"$work/seed.log"
conninfo=$("$root/scripts/pg-cluster.sh" start "$work/cluster/postgres")
"$seed" --postgres "$conninfo" --players "$players" --sessions "$((pushers + 1))" >"$work/cluster.tokens" 2>>"$work/seed.log"
"$root/scripts/pg-cluster.sh" stop "$work/cluster/postgres"
cat "$work/seed.log"

write_page_lua "$work/page.lua" "$players"
# Each push from a random one of many players, with a value that often
# improves his best, so that bests and rankings move.
cat >"$work/push.lua" <<'LUA'
local tokens = {}
init = function(args)
  for line in io.lines(args[1]) do tokens[#tokens + 1] = line end
  math.randomseed(os.time() + #tokens)
end
request = function()
  local score = math.random(0, 260000)
  local path = "/orvanesystem/api/rankings/push/" .. score .. "/" .. math.floor(score / 7) .. "/" ..
      math.floor(score / 500) .. "/1/MQ==/"
  return wrk.format("GET", path, {Cookie = "orvane_session=" .. tokens[math.random(2, #tokens)]})
end
LUA

# Runs wrk; prints "requests/s mean-ms p99-ms [errors]".
measure() {
  local output
  output=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$@")
  echo "$output" >>"$work/wrk.log"
  local rps mean p99 errors
  read -r rps mean p99 _ errors < <(echo "$output" | wrk_figures)
  printf '%s %.2f %.2f %s\n' "$rps" "$mean" "$p99" "$( [ "$errors" -gt 0 ] && echo errors)"
}

# The cores this script may use (taskset), and their busy time in clock ticks.
cores=$(python3 -c 'import os; print(" ".join(str(c) for c in sorted(os.sched_getaffinity(0))))')
tick=$(getconf CLK_TCK)
busy_ticks() {
  awk -v list="$cores" 'BEGIN { n = split(list, a, " "); for (i = 1; i <= n; ++i) want["cpu" a[i]] = 1 }
    $1 in want { busy += $2 + $3 + $4 + $7 + $8 } END { print busy + 0 }' /proc/stat
}
# CPU time of processes (every thread), in clock ticks.
ticks_of() {
  local total=0 pid used
  for pid in "$@"; do
    used=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) && total=$((total + used))
  done
  echo "$total"
}
# The processes of a part of the setup under measurement.
server_pids=""
part_pids() {
  case $1 in
    servers) echo "$server_pids" ;;
    postgres)
      local postmaster
      postmaster=$(head -n1 "$work/cluster/postgres/pg/postmaster.pid" 2>/dev/null) || return 0
      echo "$postmaster" $(pgrep -P "$postmaster") ;;
    redis) [ -f "$work/cluster/redis/port" ] && pgrep -f "redis-server 127.0.0.1:$(cat "$work/cluster/redis/port")" ;;
    haproxy) pgrep -f "haproxy -f $work/cluster/haproxy.cfg" ;;
  esac
  return 0
}
parts="servers postgres redis haproxy"
# Runs measure, and writes beside it how many cores each part kept busy.
measure_cpu() {
  local label=$1 part before=() after=() busy_before busy_after figures line
  shift
  # shellcheck disable=SC2046  # one argument per process id
  for part in $parts; do before+=("$(ticks_of $(part_pids "$part"))"); done
  busy_before=$(busy_ticks)
  figures=$(measure "$@")
  busy_after=$(busy_ticks)
  # shellcheck disable=SC2046  # one argument per process id
  for part in $parts; do after+=("$(ticks_of $(part_pids "$part"))"); done
  local seconds=$duration i=0 sum=0 used
  line="$label:"
  for part in $parts; do
    used=$((after[i] - before[i]))
    sum=$((sum + used))
    line+=" $part $(awk -v t="$used" -v hz="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", t / hz / s }')"
    i=$((i + 1))
  done
  line+=", wrk and the rest $(awk -v t=$((busy_after - busy_before - sum)) -v hz="$tick" -v s="$seconds" \
    'BEGIN { printf "%.1f", t / hz / s }')"
  line+=" ($(awk -v t=$((busy_after - busy_before)) -v hz="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", t / hz / s }')"
  line+=" of $(echo "$cores" | wc -w) cores busy)"
  echo "$line" >>"$work/cpu"
  echo "$figures"
}

# Every measured answer must be a success, or the figures measure errors.
check() {
  local base=$1 token=$2 path=$3 body
  body=$(curl -sS -H "Cookie: orvane_session=$token" "$base$path")
  case "$body" in
    '{"result":0'*) ;;
    *) echo "cluster-load: $path answers $body" >&2; exit 1 ;;
  esac
}

table="$work/table"
printf '| %-28s | %-14s | %-14s | %-14s | %-14s |\n' setup getcounter "page (random)" selfrank "push (distinct)" >"$table"
printf '|%s|%s|%s|%s|%s|\n' "------------------------------" "----------------" "----------------" \
  "----------------" "----------------" >>"$table"

# One row: the four endpoints on a base address with a token file.
row() {
  local name=$1 base=$2 tokens=$3 token cells=()
  token=$(head -n1 "$tokens")
  check "$base" "$token" /orvanesystem/api/gamers/getcounter/1/
  check "$base" "$token" /orvanesystem/api/rankings/get/1/$((players / 2))/10/
  check "$base" "$token" /orvanesystem/api/rankings/selfrank/1/
  if [ "$warmup" -gt 0 ]; then
    wrk -t"$threads" -c"$connections" -d"${warmup}s" -H "Cookie: orvane_session=$token" -s "$work/page.lua" \
      "$base" >/dev/null
    wrk -t"$threads" -c"$connections" -d"${warmup}s" -s "$work/push.lua" "$base" -- "$tokens" >/dev/null
  fi
  for figures in \
    "$(measure_cpu "$name, getcounter" -H "Cookie: orvane_session=$token" "$base/orvanesystem/api/gamers/getcounter/1/")" \
    "$(measure_cpu "$name, page" -H "Cookie: orvane_session=$token" -s "$work/page.lua" "$base")" \
    "$(measure_cpu "$name, selfrank" -H "Cookie: orvane_session=$token" "$base/orvanesystem/api/rankings/selfrank/1/")" \
    "$(measure_cpu "$name, push" -s "$work/push.lua" "$base" -- "$tokens")"; do
    read -r rps mean p99 note <<<"$figures"
    cells+=("$rps/s ${mean}ms${note:+ $note}")
  done
  printf '| %-28s | %-14s | %-14s | %-14s | %-14s |\n' "$name" "${cells[@]}" >>"$table"
  echo "cluster-load: $name done" >&2
}

# (a) embedded
"$server" --http --port 0 --db "$work/embedded.db" --trust-pushes >"$work/embedded.out" 2>"$work/embedded.log" &
pids+=($!)
server_pids=$!
row "embedded (SQLite)" "$(wait_listening "$work/embedded.out")" "$work/embedded.tokens"
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'

# (b) and (c): the cluster script on the seeded PostgreSQL; its Redis keeps
# the sets between the rounds (built once, at the first start).
cluster() {
  local count=$1
  # shellcheck disable=SC2086  # SERVER_OPTIONS holds several options
  BRINDLEMOOR_DATA=$work "$root/scripts/serve-cluster.sh" --http --instances "$count" --server-bin "$server" \
    -- --trust-pushes ${SERVER_OPTIONS:-} >"$work/cluster-$count.out" 2>"$work/cluster-$count.log" &
  pids+=($!)
  local started
  started=$(date +%s)
  wait_listening "$work/cluster-$count.out" >/dev/null
  # Every ranking type answers once Redis holds it (built from PostgreSQL
  # at the first start, one type after the other): a rebuild under way is
  # not what the rows measure.
  local redis_port type
  redis_port=$(cat "$work/cluster/redis/port")
  for type in 1 2 3; do
    for _ in $(seq 1 1200); do
      [ "$(redis-cli -p "$redis_port" exists "brindlemoor:ranking:$type:ready")" = 1 ] && break
      sleep 0.5
    done
  done
  # Redis rewrites its append-only file after the rebuild: not while measuring.
  for _ in $(seq 1 600); do
    redis-cli -p "$redis_port" info persistence | grep -q '^aof_rewrite_in_progress:0' &&
      redis-cli -p "$redis_port" info persistence | grep -q '^aof_rewrite_scheduled:0' && break
    sleep 0.5
  done
  server_pids=$(cat $(seq -f "$work/cluster/server-%g.pid" 1 "$count"))
  echo "cluster-load: $count instances up, rankings answering, after $(($(date +%s) - started)) s" >&2
}
cluster 1
instance=$(wait_listening "$work/cluster/server-1.out")
row "one instance, PostgreSQL+Redis" "$instance" "$work/cluster.tokens"
redis_port=$(cat "$work/cluster/redis/port")
member=$(redis-cli -p "$redis_port" ZREVRANGE brindlemoor:ranking:1 $((players / 2)) $((players / 2)))
redis_rank=$(redis-benchmark -p "$redis_port" -c "$connections" -n 400000 -q ZREVRANK brindlemoor:ranking:1 "$member" |
  awk '{ for (i = 1; i <= NF; ++i) if ($i == "requests") print $(i - 1) }' | tr -d '\r' | tail -n1)
redis_range=$(redis-benchmark -p "$redis_port" -c "$connections" -n 400000 -q ZREVRANGE brindlemoor:ranking:1 \
  $((players / 2)) $((players / 2 + 9)) |
  awk '{ for (i = 1; i <= NF; ++i) if ($i == "requests") print $(i - 1) }' | tr -d '\r' | tail -n1)
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'

for count in $counts; do
  cluster "$count"
  row "$count instances behind haproxy" "$(wait_listening "$work/cluster-$count.out")" "$work/cluster.tokens"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'
done

echo
echo "wrk $threads threads, $connections keep-alive connections, ${duration}s per cell, plain HTTP on loopback;" \
  "$players players; cells: requests/s and mean latency"
cat "$table"
echo
echo "redis-benchmark, same set, $connections connections: ZREVRANK ${redis_rank:-?} requests/s," \
  "ZREVRANGE (10 at the middle) ${redis_range:-?} requests/s"
echo
echo "cores each part kept busy during the cell (the servers, PostgreSQL, Redis, haproxy; the rest is wrk and any"
echo "other work on the same cores):"
cat "$work/cpu"
echo "machine: $(getconf _NPROCESSORS_ONLN) cores, this run on $(echo "$cores" | wc -w) of them ($cores), load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
