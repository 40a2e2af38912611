#!/usr/bin/env bash
# Load benchmark of brindlemoor-server on loopback with wrk: getcounter, a
# ranking page at random offsets and selfrank on a ranking of PLAYERS players,
# each next to the bare /ping endpoint of the same HTTP(S) stack, measured in
# the same run. Not part of ctest; run it by hand:
#   Tests/Bench/server-load.sh [BUILD_DIR]        (default build/bench)
# Settings (environment): PLAYERS (1000000), DURATION seconds per endpoint (10),
# CONNECTIONS (16, kept alive), THREADS of wrk (4), TARGET_MS mean latency (2).
# Exit status 3 when an answer's mean latency is over the target.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

build=${1:-build/bench}
players=${PLAYERS:-1000000}
duration=${DURATION:-10}
connections=${CONNECTIONS:-16}
threads=${THREADS:-4}
target_ms=${TARGET_MS:-2}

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
token=$("$build/Server/brindlemoor-server-seed" --db "$work/server.db" --players "$players" 2>"$work/seed.log")
seed_seconds=$(seconds_since "$seed_started")

start_started=$(date +%s%N)
"$build/Server/brindlemoor-server" --port 0 --db "$work/server.db" \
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
start_seconds=$(seconds_since "$start_started")
base=${url%/}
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

# Runs wrk on one path; prints "requests/s mean-ms p50-ms p99-ms".
measure() {
  local output
  output=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency -H "$cookie" "$@")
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
  if [ "$name" != "ping (bare endpoint)" ] && awk -v m="$mean" -v t="$target_ms" 'BEGIN { exit !(m > t) }'; then
    echo "server-load: $name mean latency ${mean} ms is over ${target_ms} ms" >&2
    [ "$status" -eq 0 ] && status=3
  fi
}
report "ping (bare endpoint)" "$(measure "$base/ping")"
report "gamers/getcounter" "$(measure "$base/orvanesystem/api/gamers/getcounter/1/")"
report "rankings/get (random offset, 10)" "$(measure -s "$work/page.lua" "$base")"
report "rankings/selfrank" "$(measure "$base/orvanesystem/api/rankings/selfrank/1/")"
echo "server-load: machine $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
