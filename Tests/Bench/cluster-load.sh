#!/usr/bin/env bash
# Load benchmark of the server's backends with wrk on loopback (plain HTTP),
# on a ranking of PLAYERS players: getcounter, a ranking page at a random
# offset, selfrank, and a push from many distinct players, for
#   (a) the embedded server (SQLite, in-process ranking; EMBEDDED=0 skips it),
#   (b) 1, 2 and 4 instances on PostgreSQL + Redis behind haproxy
#       (scripts/serve-cluster.sh),
# and beside them, in the same run, redis-benchmark's ZREVRANK and ZREVRANGE
# on the same sorted set. Not part of ctest; run it by hand:
#   Tests/Bench/cluster-load.sh [BUILD_DIR]      (default build/bench)
# Settings (environment): PLAYERS (1000000), DURATION seconds per line (5),
# CONNECTIONS (64, kept alive), THREADS of wrk (4), PUSHERS sessions (2000),
# INSTANCES the counts behind haproxy ("1 2 4"), WARMUP seconds of unmeasured
# load before each row (3: a fresh database reads its pages in first),
# SERVER_OPTIONS for every instance (for example "--store-connections 64"),
# REPLICAS Redis replicas the rankings are read from (0).
# Each part runs on cores of its own (taskset lists): CPUS_POSTGRES (0-2),
# CPUS_REDIS (3), CPUS_HAPROXY (4-5, one haproxy thread each), CPUS_WRK
# (6-8, wrk and redis-benchmark), CPUS_INSTANCES (9-12, one core each, in
# turn), CPUS_REPLICAS (13-14, one core each); PIN=0 runs unpinned.
# Beside the table it prints, for each cell, the cores each part's
# processes kept busy (from /proc/PID/stat), and how busy the cores given to
# it were, other programs on them included.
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
counts=${INSTANCES:-1 2 4}
replicas=${REPLICAS:-0}
is_embedded=${EMBEDDED:-1}
is_pinned=${PIN:-1}
declare -A part_cpus=()
if [ "$is_pinned" -eq 1 ]; then
  part_cpus=([postgres]=${CPUS_POSTGRES:-0-2} [redis]=${CPUS_REDIS:-3} [haproxy]=${CPUS_HAPROXY:-4-5}
    [wrk]=${CPUS_WRK:-6-8} [servers]=${CPUS_INSTANCES:-9-12} [replicas]=${CPUS_REPLICAS:-13-14})
fi
# The command prefix that runs the load generators on their cores.
on_wrk_cores=()
[ -z "${part_cpus[wrk]:-}" ] || on_wrk_cores=(taskset -c "${part_cpus[wrk]}")

for tool in wrk redis-benchmark redis-cli haproxy curl; do
  command -v "$tool" >/dev/null || { echo "cluster-load: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
# shellcheck source=Tests/Bench/load-common.sh
. Tests/Bench/load-common.sh
. scripts/listening.sh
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

# The URL a file says is listening, without its final '/'.
listening_at() {
  local url
  url=$(wait_listening "$1" "" 120) || { echo "cluster-load: nothing listening in $1" >&2; return 1; }
  echo "${url%/}"
}

echo "cluster-load: seeding $players players"
: >"$work/seed.log"
if [ "$is_embedded" -eq 1 ]; then
  "$seed" --db "$work/embedded.db" --players "$players" --sessions "$((pushers + 1))" >"$work/embedded.tokens" \
    2>>"$work/seed.log"
fi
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
  output=$(${on_wrk_cores[@]+"${on_wrk_cores[@]}"} wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$@")
  echo "$output" >>"$work/wrk.log"
  local rps mean p99 errors
  read -r rps mean p99 _ errors < <(echo "$output" | wrk_figures)
  printf '%s %.2f %.2f %s\n' "$rps" "$mean" "$p99" "$( [ "$errors" -gt 0 ] && echo errors)"
}

tick=$(getconf CLK_TCK)
# Each part's cores one by one ("0 1 2" for "0-2"), for busy_ticks.
declare -A part_core_list=()
for part in "${!part_cpus[@]}"; do
  part_core_list[$part]=$(python3 -c 'import sys
out = []
for part in sys.argv[1].split(","):
    first, _, last = part.partition("-")
    out += range(int(first), int(last or first) + 1)
print(" ".join(str(c) for c in out))' "${part_cpus[$part]}")
done
# Busy clock ticks of a list of cores (of every core for an empty one).
busy_ticks() {
  awk -v list="$1" 'BEGIN { n = split(list, a, " "); for (i = 1; i <= n; ++i) want["cpu" a[i]] = 1 }
    (n == 0 && $1 ~ /^cpu[0-9]/) || $1 in want { busy += $2 + $3 + $4 + $7 + $8 } END { print busy + 0 }' /proc/stat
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
  local file
  case $1 in
    servers) echo "$server_pids" ;;
    postgres)
      local postmaster
      postmaster=$(head -n1 "$work/cluster/postgres/pg/postmaster.pid" 2>/dev/null) || return 0
      echo "$postmaster" $(pgrep -P "$postmaster") ;;
    redis) cat "$work/cluster/redis.pid" 2>/dev/null ;;
    replicas) for file in "$work"/cluster/redis-replica-*.pid; do [ ! -f "$file" ] || cat "$file"; done ;;
    haproxy) [ "$server_pids" = "$embedded_pid" ] || cat "$work/cluster/haproxy.pid" 2>/dev/null ;;
  esac
  return 0
}
embedded_pid=""
elapsed=1
parts="servers postgres redis replicas haproxy"
# The cores a part's processes kept busy: ticks over the measure's
# microseconds, as "1.23".
cores_of() { awk -v t="$1" -v hz="$tick" -v us="$elapsed" 'BEGIN { printf "%.2f", t / hz / (us / 1e6) }'; }
# Runs measure, and writes beside it how many cores each part kept busy:
# "part used/given" (given: the busy share of the part's own cores, other
# programs that ran there included), then the load generator's cores.
measure_cpu() {
  local label=$1 part before=() after=() given_before=() given_after=() figures line
  shift
  # The time from the first reading to the last: the readings take a while.
  local started=${EPOCHREALTIME/./}
  # shellcheck disable=SC2046  # one argument per process id
  for part in $parts wrk; do
    before+=("$(ticks_of $(part_pids "$part"))")
    given_before+=("$(busy_ticks "${part_core_list[$part]:-}")")
  done
  figures=$(measure "$@")
  # shellcheck disable=SC2046  # one argument per process id
  for part in $parts wrk; do
    after+=("$(ticks_of $(part_pids "$part"))")
    given_after+=("$(busy_ticks "${part_core_list[$part]:-}")")
  done
  elapsed=$((${EPOCHREALTIME/./} - started))
  local i=0
  line="$label:"
  for part in $parts wrk; do
    if [ "$part" = wrk ]; then
      line+=" wrk -/$(cores_of $((given_after[i] - given_before[i])))"
    elif [ $((after[i] - before[i])) -gt 0 ] || [ -n "$(part_pids "$part")" ]; then
      line+=" $part $(cores_of $((after[i] - before[i])))"
      [ -z "${part_cpus[$part]:-}" ] || line+="/$(cores_of $((given_after[i] - given_before[i])))"
    fi
    i=$((i + 1))
  done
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
    ${on_wrk_cores[@]+"${on_wrk_cores[@]}"} wrk -t"$threads" -c"$connections" -d"${warmup}s" -H "Cookie: orvane_session=$token" -s "$work/page.lua" \
      "$base" >/dev/null
    ${on_wrk_cores[@]+"${on_wrk_cores[@]}"} wrk -t"$threads" -c"$connections" -d"${warmup}s" -s "$work/push.lua" "$base" -- "$tokens" >/dev/null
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

# (a) embedded, on the instances' cores
if [ "$is_embedded" -eq 1 ]; then
  on_server_cores=()
  [ -z "${part_cpus[servers]:-}" ] || on_server_cores=(taskset -c "${part_cpus[servers]}")
  ${on_server_cores[@]+"${on_server_cores[@]}"} "$server" --http --port 0 --db "$work/embedded.db" --trust-pushes \
    >"$work/embedded.out" 2>"$work/embedded.log" &
  pids+=($!)
  server_pids=$!
  embedded_pid=$!
  row "embedded (SQLite)" "$(listening_at "$work/embedded.out")" "$work/embedded.tokens"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'
fi

# (b): the cluster script on the seeded PostgreSQL; its Redis keeps the sets
# between the rounds (built once, at the first start).
cluster_options=(--http --server-bin "$server")
for part in postgres redis haproxy; do
  [ -z "${part_cpus[$part]:-}" ] || cluster_options+=(--cpus "$part=${part_cpus[$part]}")
done
[ -z "${part_cpus[servers]:-}" ] || cluster_options+=(--cpus "instances=${part_cpus[servers]}")
if [ "$replicas" -gt 0 ]; then
  cluster_options+=(--redis-replicas "$replicas")
  [ -z "${part_cpus[replicas]:-}" ] || cluster_options+=(--cpus "replicas=${part_cpus[replicas]}")
fi
cluster() {
  local count=$1
  # shellcheck disable=SC2086  # SERVER_OPTIONS holds several options
  BRINDLEMOOR_DATA=$work "$root/scripts/serve-cluster.sh" --instances "$count" "${cluster_options[@]}" \
    -- --trust-pushes ${SERVER_OPTIONS:-} >"$work/cluster-$count.out" 2>"$work/cluster-$count.log" &
  pids+=($!)
  local started
  started=$(date +%s)
  listening_at "$work/cluster-$count.out" >/dev/null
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
  # shellcheck disable=SC2046  # one file per instance
  server_pids=$(cat $(seq -f "$work/cluster/server-%g.pid" 1 "$count"))
  echo "cluster-load: $count instances up, rankings answering, after $(($(date +%s) - started)) s" >&2
}
redis_rank="" redis_range=""
for count in $counts; do
  cluster "$count"
  row "$count instance(s) behind haproxy" "$(listening_at "$work/cluster-$count.out")" "$work/cluster.tokens"
  if [ -z "$redis_rank" ]; then
    redis_port=$(cat "$work/cluster/redis/port")
    member=$(redis-cli -p "$redis_port" ZREVRANGE brindlemoor:ranking:1 $((players / 2)) $((players / 2)))
    redis_rank=$(${on_wrk_cores[@]+"${on_wrk_cores[@]}"} redis-benchmark -p "$redis_port" -c "$connections" \
      -n 400000 -q ZREVRANK brindlemoor:ranking:1 "$member" |
      awk '{ for (i = 1; i <= NF; ++i) if ($i == "requests") print $(i - 1) }' | tr -d '\r' | tail -n1)
    redis_range=$(${on_wrk_cores[@]+"${on_wrk_cores[@]}"} redis-benchmark -p "$redis_port" -c "$connections" \
      -n 400000 -q ZREVRANGE brindlemoor:ranking:1 $((players / 2)) $((players / 2 + 9)) |
      awk '{ for (i = 1; i <= NF; ++i) if ($i == "requests") print $(i - 1) }' | tr -d '\r' | tail -n1)
  fi
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'
done

echo
echo "wrk $threads threads, $connections keep-alive connections, ${duration}s per cell, plain HTTP on loopback;" \
  "$players players, $replicas Redis replicas; cells: requests/s and mean latency"
cat "$table"
echo
echo "against the first row behind haproxy (page, selfrank, push):"
awk -F'|' '/behind haproxy/ {
    for (i = 4; i <= 6; ++i) { split($i, cell, "/"); rate[i] = cell[1] + 0 }
    if (!first[4]) for (i = 4; i <= 6; ++i) first[i] = rate[i]
    gsub(/^ +| +$/, "", $2); printf "%s: %.2f %.2f %.2f\n", $2, rate[4] / first[4], rate[5] / first[5], rate[6] / first[6]
  }' "$table"
echo
echo "redis-benchmark, same set, $connections connections: ZREVRANK ${redis_rank:-?} requests/s," \
  "ZREVRANGE (10 at the middle) ${redis_range:-?} requests/s"
echo
echo "cores each part's processes kept busy during the cell, and after '/' how busy the cores given to it were"
echo "(other programs on them included); wrk: its cores"
cat "$work/cpu"
echo "machine: $(getconf _NPROCESSORS_ONLN) cores; pinned: $(for part in "${!part_cpus[@]}"; do
  printf '%s=%s ' "$part" "${part_cpus[$part]}"; done)load average $(cut -d' ' -f1-3 /proc/loadavg)"
