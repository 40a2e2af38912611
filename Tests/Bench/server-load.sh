#!/usr/bin/env bash
# Load benchmark of brindlemoor-server on loopback with wrk: getcounter, a
# ranking page at random offsets and selfrank on a ranking of PLAYERS players,
# each next to the bare /ping endpoint of the same HTTP(S) stack, measured in
# the same run; then ranking pushes with the push rules and without them
# (--trust-pushes), and what the rules cost. Not part of ctest; run it by hand:
#   Tests/Bench/server-load.sh [BUILD_DIR]        (default build/bench)
# Settings (environment): PLAYERS (1000000), DURATION seconds per endpoint (10),
# CONNECTIONS (16, kept alive), THREADS of wrk (4), TARGET_MS mean latency of
# the reads (2), ROUNDS of pushes with and without the rules (3),
# RULES_COST_MAX per cent of push throughput (10).
# Exit status 3 when a read's mean latency is over the target, 4 when the
# push rules cost more than RULES_COST_MAX.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

build=${1:-build/bench}
players=${PLAYERS:-1000000}
duration=${DURATION:-10}
connections=${CONNECTIONS:-16}
threads=${THREADS:-4}
target_ms=${TARGET_MS:-2}
rounds=${ROUNDS:-3}
rules_cost_max=${RULES_COST_MAX:-10}

command -v wrk >/dev/null || { echo "server-load: wrk is missing (apt-get install wrk)" >&2; exit 2; }
if [ ! -x "$build/Server/brindlemoor-server" ] || [ ! -x "$build/Server/brindlemoor-server-seed" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target brindlemoor-server brindlemoor-server-seed -j"${JOBS:-6}" >/dev/null
fi

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

seconds_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }'; }

scripts/make-certs.sh "$work/certs" >/dev/null
echo "server-load: seeding $players players"
seed_started=$(date +%s%N)
# Sessions of many players, so that the pushes below keep to the push rules'
# pace (each player at most once every few seconds).
sessions=$((players < 100000 ? players : 100000))
"$build/Server/brindlemoor-server-seed" --db "$work/server.db" --players "$players" --sessions "$sessions" \
  >"$work/tokens" 2>"$work/seed.log"
token=$(head -n1 "$work/tokens")
seed_seconds=$(seconds_since "$seed_started")

# Starts the server with extra options; sets url and base.
start_server() {
  "$build/Server/brindlemoor-server" --port 0 --db "$work/server.db" "$@" \
    --cert "$work/certs/server.pem" --key "$work/certs/server-key.pem" >"$work/server.out" 2>"$work/server.log" &
  server_pid=$!
  url=""
  for _ in $(seq 1 600); do
    url=$(sed -n 's/^listening on //p' "$work/server.out" 2>/dev/null | head -n1 || true)
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "server-load: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
  base=${url%/}
}
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

start_started=$(date +%s%N)
start_server
start_seconds=$(seconds_since "$start_started")
cookie="Cookie: orvane_session=$token"

# Every measured answer must be a success, or the figures measure errors.
check() {
  local body
  body=$(curl -sS --cacert "$work/certs/ca.pem" -H "$cookie" "$base$1")
  case "$body" in
    '{"result":0'*) ;;
    *) echo "server-load: $1 answers $body" >&2; exit 1 ;;
  esac
}
check /ping
check /orvanesystem/api/gamers/getcounter/1/
check /orvanesystem/api/rankings/get/1/$((players / 2))/10/
check /orvanesystem/api/rankings/selfrank/1/

cat >"$work/page.lua" <<LUA
-- A page of 10 at a random offset over the whole ranking.
math.randomseed(20261223)
request = function()
  local offset = math.random(0, math.max(0, $players - 10))
  return wrk.format("GET", "/orvanesystem/api/rankings/get/1/" .. offset .. "/10/")
end
LUA

cat >"$work/push.lua" <<LUA
-- Pushes of a plausible run (100 m, no kill, the first hero) by the seeded
-- players in turn: thread t takes players t, t + $threads, ..., so each pushes
-- once every $sessions / rate seconds. Answers other than a success are counted.
local made = 0
local all = {}
setup = function(thread)
  thread:set("id", made)
  made = made + 1
  table.insert(all, thread)
end
init = function(args)
  tokens = {}
  for line in io.lines("$work/tokens") do tokens[#tokens + 1] = line end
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
  io.write("refused answers: " .. total .. "\n")
end
LUA

# Runs wrk on one path; prints "requests/s mean-ms p50-ms p99-ms".
measure() {
  local output
  output=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "${headers[@]}" "$@")
  echo "$output" >>"$work/wrk.log"
  echo "$output" | awk '
    function ms(text) {
      if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
      if (text ~ /ms$/) return substr(text, 1, length(text) - 2) + 0
      if (text ~ /s$/) return substr(text, 1, length(text) - 1) * 1000
      return text + 0
    }
    $1 == "Latency" && !mean { mean = ms($2) }
    $1 == "50%" { p50 = ms($2) }
    $1 == "99%" { p99 = ms($2) }
    $1 == "Requests/sec:" { rps = $2 }
    /Non-2xx/ { bad = 1 }
    $1 == "refused" && $3 != 0 { bad = 1 }
    END { printf "%s %.3f %.3f %.3f %s\n", rps, mean, p50, p99, bad ? "non-2xx" : "" }'
}

echo "server-load: $players players seeded in ${seed_seconds}s; server up (rankings rebuilt) in ${start_seconds}s"
echo "server-load: wrk $threads threads, $connections keep-alive connections, ${duration}s per endpoint, HTTPS on loopback"
printf '%-34s %12s %10s %10s %10s\n' endpoint requests/s mean-ms p50-ms p99-ms
status=0
report() {
  local name=$1 figures=$2
  read -r rps mean p50 p99 note <<<"$figures"
  printf '%-34s %12s %10s %10s %10s %s\n' "$name" "$rps" "$mean" "$p50" "$p99" "${note:-}"
  if [ -n "${note:-}" ]; then status=1; fi
  case "$name" in "ping (bare endpoint)" | rankings/push*) return ;; esac
  if awk -v m="$mean" -v t="$target_ms" 'BEGIN { exit !(m > t) }'; then
    echo "server-load: $name mean latency ${mean} ms is over ${target_ms} ms" >&2
    if [ "$status" -eq 0 ]; then status=3; fi
  fi
}
headers=(-H "$cookie")
report "ping (bare endpoint)" "$(measure "$base/ping")"
report "gamers/getcounter" "$(measure "$base/orvanesystem/api/gamers/getcounter/1/")"
report "rankings/get (random offset, 10)" "$(measure -s "$work/page.lua" "$base")"
report "rankings/selfrank" "$(measure "$base/orvanesystem/api/rankings/selfrank/1/")"

# Push throughput with the push rules and without them (--trust-pushes), in
# turns, ROUNDS times, the side that goes first changing each round: the best
# of each side, so that the load of the machine and the growing file weigh on
# both alike. Each player's pushes stay within the rules' pace.
headers=()
best_rules=0
best_trusted=0
measure_pushes() {
  local side=$1
  shift
  stop_server
  start_server "$@"
  local figures
  figures=$(measure -s "$work/push.lua" "$base")
  report "rankings/push ($side) $round" "$figures"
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
rules_cost=$(awk -v a="$best_rules" -v b="$best_trusted" 'BEGIN { printf "%.1f", (b - a) * 100 / b }')
echo "server-load: pushes a second, best of $rounds: $best_rules with the push rules, $best_trusted trusted;" \
  "the rules cost ${rules_cost} % (target under $rules_cost_max %)"
if awk -v c="$rules_cost" -v m="$rules_cost_max" 'BEGIN { exit !(c >= m) }'; then
  if [ "$status" -eq 0 ]; then status=4; fi
fi
echo "server-load: machine $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
