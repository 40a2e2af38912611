#!/usr/bin/env bash
# What checking runs costs: records two long honest runs, then measures
#  - replay speed: frames played per second of one core, as a multiple of
#    real time (30 frames a second), through brindlemoor-replay on core 0;
#  - the worker's memory (peak resident and address space);
#  - pushes per second through a server that plays each push's replay
#    (--require-replays, the push rules off so one player may push often),
#    for 1 and WORKERS replay processes, CLIENTS pushes in flight.
#   Tests/Bench/replay-bench.sh [BUILD_DIR] [PUSHES] [WORKERS] [CLIENTS]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/listening.sh
build=${1:-build/ci}
pushes=${2:-200}
workers=${3:-4}
clients=${4:-8}
replay=$build/Hosts/Replay/brindlemoor-replay
server=$build/Server/brindlemoor-server
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

sed "s|@OUT@|$work/replays|" Tests/Bench/replay-record.script >"$work/record.script"
Tests/Scripts/run-script.sh --host "$build/Hosts/Headless/brindlemoor-headless" --server-bin "$server" \
  --replays "$replay" --work "$work/run" --certs "$build/certs" --repo . --group "$work/record" >/dev/null
cut -d' ' -f1 "$work/replays" >"$work/wire"

# Each replay three times, so that the start of the process weighs little.
for _ in 1 2 3; do cat "$work/wire"; done >"$work/wire3"
start=$(date +%s.%N)
/usr/bin/time -f "%M %e" -o "$work/time" taskset -c 0 "$replay" <"$work/wire3" >"$work/answers" 2>/dev/null
end=$(date +%s.%N)
grep -c '^played' "$work/answers" >/dev/null || { echo "replay-bench: nothing played" >&2; exit 1; }
frames=$(sed -n 's/.* frames=\([0-9]*\).*/\1/p' "$work/answers" | paste -sd+ | bc)
seconds=$(echo "$end - $start" | bc -l)
read -r rss _ <"$work/time"
printf 'replay: %d replays, %d frames (%.0f s of play) in %.3f s of one core: %.0fx real time\n' \
  "$(grep -c '^played' "$work/answers")" "$frames" "$(echo "$frames / 30" | bc -l)" "$seconds" \
  "$(echo "$frames / 30 / $seconds" | bc -l)"
printf 'replay: %.2f ms of one core for a 3-minute run\n' "$(echo "$seconds / ($frames / 5400) * 1000" | bc -l)"
# The address space that RLIMIT_AS bounds, at its peak, read once the
# worker has played the replays and waits for more.
"$replay" < <(cat "$work/wire"; sleep 3) >"$work/probe" 2>/dev/null &
probe=$!
for _ in $(seq 1 100); do
  [ "$(grep -c '^played' "$work/probe" 2>/dev/null)" -ge 2 ] && break
  sleep 0.05
done
vm=$(awk '/VmPeak/ {print $2}' "/proc/$probe/status" 2>/dev/null || echo 0)
kill "$probe" 2>/dev/null || true
wait "$probe" 2>/dev/null || true
echo "replay worker: peak resident $((rss / 1024)) MB, peak address space $((vm / 1024)) MB"

# Pushes with verification: the recorded player's session, a server on the
# same database, one of his replays pushed again and again.
line=$(head -n1 "$work/replays")
text=${line%% *}
number() { echo "$line" | sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }
hero=$(printf '%s' "$(number hero)" | base64)
jar=$work/run/save/cookies.txt
for n in 1 "$workers"; do
  rm -f "$work/server.out"
  "$server" --port 0 --db "$work/run/server.sqlite" --cert "$build/certs/server.pem" \
    --key "$build/certs/server-key.pem" --trust-pushes --replays "$replay" --require-replays \
    --replay-workers "$n" --replay-milliseconds 60000 >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  url=$(wait_listening "$work/server.out" "$server_pid") || { echo "replay-bench: the server did not start" >&2; exit 1; }
  path="${url}orvanesystem/api/rankings/push/$(number score)/$(number distance)/$(number kills)/$(number combo)/$hero/$text/"
  start=$(date +%s.%N)
  seq "$pushes" | xargs -P "$clients" -I{} curl -s --cacert "$build/certs/ca.pem" -b "$jar" "$path" \
    >"$work/pushed"
  end=$(date +%s.%N)
  taken=$(grep -o '"result":0' "$work/pushed" | wc -l)
  printf 'pushes: %d workers, %d in flight: %d of %d taken in %.2f s: %.1f pushes/s\n' "$n" "$clients" \
    "$taken" "$pushes" "$(echo "$end - $start" | bc -l)" "$(echo "$pushes / ($end - $start)" | bc -l)"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
done
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
