#!/usr/bin/env bash
# Runs a group of scripts (Tests/Scripts/run-script.sh) with the desktop host
# in a real window of the given size on a virtual X display of that size, in
# the folder given, where the scripts' `screenshot` lines write.
#   xvfb-script.sh FOLDER WIDTHxHEIGHT RUN-SCRIPT-OPTIONS...
set -euo pipefail
folder=$1
window=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder"
display_dir=$(mktemp -d)
exec 3>"$display_dir/display"
Xvfb -displayfd 3 -screen 0 "${window}x24" -nolisten tcp >"$display_dir/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$display_dir"
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -s "$display_dir/display" ] && break; sleep 0.05; done
[ -s "$display_dir/display" ] || { echo "xvfb-script: no display"; cat "$display_dir/xvfb.log"; exit 1; }
display=$(head -n1 "$display_dir/display")
export DISPLAY=":$display"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# No session bus and no GPU on the virtual display (see xvfb-window.sh).
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
export SDL_FRAMEBUFFER_ACCELERATION=${SDL_FRAMEBUFFER_ACCELERATION:-0}
cd "$folder"
"$here/../Scripts/run-script.sh" "$@" --window "$window" --desktop-window
