#!/usr/bin/env bash
# Runs one group of headless scripts (GROUP.script, or GROUP.1.script,
# GROUP.2.script, ... in order) with a fresh save folder, and with a fresh
# reference server when a script says "# needs: server".
set -euo pipefail

host="" server_bin="" replays="" work="" certs="" repo="" group="" shots="" window=() desktop_window="" cluster="" more=()
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=$2; shift 2 ;;
    --server-bin) server_bin=$2; shift 2 ;;
    # The server takes a push only when this program plays its replay to
    # exactly its numbers.
    --replays) replays=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --certs) certs=$2; shift 2 ;;
    --repo) repo=$2; shift 2 ;;
    --group) group=$2; shift 2 ;;
    # The host is the desktop one: each script ends with a picture in DIR.
    --shots) shots=$2; shift 2 ;;
    # The screen the host simulates (or opens), in pixels.
    --window) window=(--window "$2"); shift 2 ;;
    # The host is the desktop one, in its window (on the display given).
    --desktop-window) desktop_window=1; shift ;;
    # The server is N instances behind haproxy (scripts/serve-cluster.sh).
    --cluster) cluster=$2; shift 2 ;;
    # One more option for the host (e.g. --interpolation off).
    --host-option) more+=("$2"); shift 2 ;;
    *) echo "run-script: unknown option $1" >&2; exit 2 ;;
  esac
done

scripts=()
if [ -f "$group.script" ]; then
  scripts=("$group.script")
else
  # NAME.1.script, NAME.2.script, ... NAME.10.script in the order of their numbers.
  while IFS= read -r f; do
    if [ -f "$f" ]; then scripts+=("$f"); fi
  done < <(printf '%s\n' "$group".*.script | sort -V)
fi
[ ${#scripts[@]} -gt 0 ] || { echo "run-script: no scripts for $group" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/save"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# The host's frames run on a virtual clock, about a thousand times faster
# than real time here: the push rules count 100000 seconds for each second of
# the server, so that their time rule holds for the host's honest runs.
time_scale=100000
extra=()
replay_options=()
[ -z "$replays" ] || replay_options=(--replays "$replays" --require-replays)
if grep -q '^# needs: server' "${scripts[@]}"; then
  if [ -z "$server_bin" ] || [ ! -x "$server_bin" ]; then
    echo "run-script: the server is not built" >&2
    exit 1
  fi
  "$repo/scripts/make-certs.sh" "$certs" >/dev/null
  if [ -n "$cluster" ]; then
    BRINDLEMOOR_DATA="$work/data" "$repo/scripts/serve-cluster.sh" --http --instances "$cluster" \
      --server-bin "$server_bin" -- --session-seconds "${SESSION_SECONDS:-3600}" --time-scale "$time_scale" \
      ${replay_options[@]+"${replay_options[@]}"} >"$work/server.out" 2>"$work/server.err" &
  else
    "$server_bin" --port 0 --db "$work/server.sqlite" --cert "$certs/server.pem" --key "$certs/server-key.pem" \
      --session-seconds "${SESSION_SECONDS:-3600}" --time-scale "$time_scale" \
      ${replay_options[@]+"${replay_options[@]}"} >"$work/server.out" 2>"$work/server.err" &
  fi
  server_pid=$!
  # shellcheck source=scripts/listening.sh
  . "$repo/scripts/listening.sh"
  url=$(wait_listening "$work/server.out" "$server_pid") ||
    { echo "run-script: the server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
  extra=(--server "$url" --ca "$certs/ca.pem")
fi

for s in "${scripts[@]}"; do
  echo "== $(basename "$s")"
  # A line "# host: OPTIONS" adds options for the host (e.g. --demo).
  # @WORK@ in it stands for the group's work folder (e.g. a second save folder).
  read -r -a host_options <<<"$(sed -n 's/^# host: //p' "$s" | head -n1 | sed "s|@WORK@|$work|g")"
  host_options+=(${more[@]+"${more[@]}"})
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
      "$host" --save "$work/save" --seed 7 "${extra[@]}" ${window[@]+"${window[@]}"} "${host_options[@]}" --script "$s" \
      --screenshot "$shots/$(basename "$s" .script).png" --frames "${SHOT_FRAMES:-2}"
  elif [ -n "$desktop_window" ]; then
    "$host" --save "$work/save" --seed 7 "${extra[@]}" ${window[@]+"${window[@]}"} "${host_options[@]}" --script "$s"
  else
    "$host" --save "$work/save" --seed 7 "${extra[@]}" ${window[@]+"${window[@]}"} "${host_options[@]}" "$s"
  fi
done
