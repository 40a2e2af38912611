#!/usr/bin/env bash
# Sets up the machine, builds everything, starts the local game server on
# loopback and the game pointing at it; stops the server when the game exits.
#   scripts/play.sh [game options]     e.g. --save DIR
#   scripts/play.sh --cluster [game options]
#       the same game through scripts/serve-cluster.sh: PostgreSQL, Redis,
#       two server instances and haproxy in front of them
#   scripts/play.sh --web              the web host instead: builds it, serves it
#                                      from the game server and prints the address
#   scripts/play.sh --web --lan        the same over HTTPS on the machine's network
#                                      address, for a phone on the local network
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/listening.sh

is_web=0
if [ "${1:-}" = "--web" ]; then
  is_web=1
  shift
fi
is_lan=0
if [ "$is_web" = 1 ] && [ "${1:-}" = "--lan" ]; then
  is_lan=1
  shift
fi
is_cluster=0
if [ "${1:-}" = "--cluster" ]; then
  is_cluster=1
  shift
fi

preset=${PRESET:-default}
build="build/$preset"
# The build's own output goes to a log; a failed build shows its end.
mkdir -p "$build"
log="$build/play-build.log"
echo "building ($preset); the build's output is in $log"
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "${JOBS:-$(nproc)}"; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "the build failed; the whole output is in $log" >&2
  exit 1
fi
echo "built: $(grep -c '^\[' "$log" || true) build steps"

data=${BRINDLEMOOR_DATA:-data}
mkdir -p "$data/save"
scripts/make-certs.sh "$data/certs" >/dev/null

server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ "$is_web" = 1 ]; then
  NATIVE_BUILD="$build" WEB_BUILD="$build-web" scripts/build-web.sh "$build/web-site"
  lan=()
  [ "$is_lan" = 1 ] && lan=(--lan)
  BRINDLEMOOR_SERVER_BIN="$build/Server/brindlemoor-server" BRINDLEMOOR_DATA="$data" \
    scripts/serve-web.sh "$build/web-site" "${lan[@]}" >"$data/server.out" 2>"$data/server.log" &
  server_pid=$!
  url=$(wait_listening "$data/server.out" "$server_pid" 5) ||
    { echo "play: the game server did not start:" >&2; cat "$data/server.log" >&2; exit 1; }
  if [ "$is_lan" = 1 ]; then
    echo "play: open $url on a phone on this network, once it trusts $data/certs/ca.pem (README: Playing on a phone)"
  else
    echo "play: open $url in a browser on this machine (a phone's view: the browser's device mode, landscape)"
  fi
  echo "play: Ctrl-C stops the server (log: $data/server.log)"
  wait "$server_pid"
  exit 0
fi

if [ "$is_cluster" -eq 1 ]; then
  BRINDLEMOOR_DATA=$data BRINDLEMOOR_SERVER_BIN="$build/Server/brindlemoor-server" \
    scripts/serve-cluster.sh >"$data/server.out" 2>"$data/server.log" &
else
  "$build/Server/brindlemoor-server" --port 0 --db "$data/server.sqlite" \
    --cert "$data/certs/server.pem" --key "$data/certs/server-key.pem" >"$data/server.out" 2>"$data/server.log" &
fi
server_pid=$!
url=$(wait_listening "$data/server.out" "$server_pid" 30) ||
  { echo "play: the game server did not start:" >&2; cat "$data/server.log" >&2; exit 1; }
echo "play: game server at $url (log: $data/server.log)"

if [ -x "$build/Hosts/Desktop/brindlemoor" ]; then
  "$build/Hosts/Desktop/brindlemoor" --save "$data/save" --server "$url" --ca "$data/certs/ca.pem" "$@"
else
  echo "play: the desktop host is not built on this machine; running the headless demo script instead"
  "$build/Hosts/Headless/brindlemoor-headless" --save "$data/save" --server "$url" --ca "$data/certs/ca.pem" \
    Tests/Scripts/play-demo.script
fi
