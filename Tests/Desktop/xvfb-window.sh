#!/usr/bin/env bash
# Opens the game's window on a virtual X display, acts on it as a person
# would (xdotool through the X server, so the input comes through SDL's
# event queue) and lets the game's script check what the input did.
#   xvfb-window.sh GAME SCRIPT WORK XDOTOOL-COMMANDS-FILE
# Each line of the commands file is one xdotool command; %W is the window.
set -euo pipefail
game=$1
script=$2
work=$3
actions=$4
rm -rf "$work"
mkdir -p "$work/save"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=$(head -n1 "$work/display")
export DISPLAY=":$display"
export SDL_AUDIODRIVER=dummy
# The virtual display has no session bus: name an absent one, or libdbus tries
# to start one through X (and keeps a buffer of that failed try for good).
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}
# Nor has it a GPU: SDL's own software renderer, straight to the window,
# instead of Mesa's GL in software (whose driver keeps memory past its unloading).
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
export SDL_FRAMEBUFFER_ACCELERATION=${SDL_FRAMEBUFFER_ACCELERATION:-0}

"$game" --save "$work/save" --demo --script "$script" >"$work/game.out" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Brindlemoor$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/game.out"; exit 1; }
# The script's first line prints "ready" once the game runs its frames.
for _ in $(seq 1 200); do grep -q '^ready$' "$work/game.out" 2>/dev/null && break; sleep 0.1; done
sleep 0.3
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086
  xdotool ${line//%W/$window}
  sleep 0.2
done <"$actions"
status=0
wait "$game_pid" || status=$?
game_pid=""
cat "$work/game.out"
exit $status
