#!/usr/bin/env bash
# Frame cost of the desktop host on the heaviest stage with each of its
# renderers, GL (Mesa's llvmpipe through SDL's offscreen driver) and
# software, at 1280x720 and 2400x1080 (no display needed): plays to stage 10
# against a local server, then draws FRAMES frames there and prints the mean
# time of one, the step's and the drawing's (GL's waited for to the last
# pixel), with the load average. Then the tap-to-motion and key-to-motion
# times on the real clock (desktop-tap.script and desktop-latency.script,
# TAPS fresh runs each for each renderer and size): a tap on the jump button
# (the mouse pressed, held a tenth of a second and released; the game acts
# on the release) or the jump key, through SDL's event queue at a random
# point of the window's frame loop, to the end of drawing the first frame
# with the hero moved; a tap's figure from its release and from its press.
#   Tests/Bench/desktop-fps.sh [BUILD_DIR] [FRAMES] [TAPS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-150}
taps=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for window in 1280x720 2400x1080; do
  for renderer in gl software; do
    printf '%s %s: ' "$window" "$renderer"
    SHOT_FRAMES=$frames Tests/Scripts/run-script.sh --host "$build/Hosts/Desktop/brindlemoor" \
      --server-bin "$build/Server/brindlemoor-server" --work "$work/run" --certs "$build/certs" --repo . \
      --window "$window" --host-option --renderer --host-option "$renderer" \
      --group Tests/Bench/desktop-fps --shots "$work/shots" 2>&1 | grep -E '^frames:|FAILED|software \('
  done
done
latency() {
  SHOT_FRAMES=1 Tests/Scripts/run-script.sh --host "$build/Hosts/Desktop/brindlemoor" \
    --server-bin "$build/Server/brindlemoor-server" --work "$work/run" --certs "$build/certs" --repo . \
    --window "$1" --host-option --renderer --host-option "$2" \
    --group "Tests/Bench/$3" --shots "$work/shots" 2>&1 | grep '^realtime-latency:' || true
}
for window in 1280x720 2400x1080; do
  for renderer in gl software; do
    released=() pressed=() keys=()
    for _ in $(seq 1 "$taps"); do
      line=$(latency "$window" "$renderer" desktop-tap)
      ms=$(sed -n 's/^realtime-latency: median \([0-9.]*\) ms.*/\1/p' <<<"$line")
      released+=("${ms:-none}")
      ms=$(sed -n 's/.*from the press median \([0-9.]*\) ms.*/\1/p' <<<"$line")
      pressed+=("${ms:-none}")
      ms=$(latency "$window" "$renderer" desktop-latency | sed -n 's/^realtime-latency: median \([0-9.]*\) ms.*/\1/p')
      keys+=("${ms:-none}")
    done
    echo "$window $renderer tap-to-motion (ms, real clock, 60 Hz loop): from the release ${released[*]}; from the press ${pressed[*]}"
    echo "$window $renderer key-to-motion (ms): ${keys[*]}"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
