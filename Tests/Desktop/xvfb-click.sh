#!/usr/bin/env bash
# Opens the game's window on a virtual X display, clicks its button as a
# person would (through the X server and SDL's event queue) and checks that
# the click reached the button.
set -euo pipefail
game=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work/save"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy

"$game" --save "$work/save" --demo --script "$script" >"$work/game.out" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Brindlemoor$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/game.out"; exit 1; }
sleep 0.5
# The button stands at the middle of the width, 560 of the 960 points high:
# in a 1280 x 720 window that is pixel (640, 300).
xdotool mousemove --window "$window" 640 300 click 1
status=0
wait "$game_pid" || status=$?
game_pid=""
cat "$work/game.out"
exit $status
