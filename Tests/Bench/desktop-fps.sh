#!/usr/bin/env bash
# Frame cost of the desktop host on the heaviest stage with each of its
# renderers, GL (Mesa's llvmpipe through SDL's offscreen driver) and
# software, at 1280x720 and 2400x1080 (no display needed): plays to stage 10
# against a local server, then draws FRAMES frames there and prints the mean
# time of one, the step's and the drawing's (GL's waited for to the last
# pixel), with the load average. Then the key-to-motion time on the real
# clock (desktop-latency.script, TAPS fresh runs for each renderer and size):
# the jump key through SDL's event queue to the end of drawing the first
# frame with the hero moved.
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
for window in 1280x720 2400x1080; do
  for renderer in gl software; do
    figures=()
    for _ in $(seq 1 "$taps"); do
      ms=$(SHOT_FRAMES=1 Tests/Scripts/run-script.sh --host "$build/Hosts/Desktop/brindlemoor" \
        --server-bin "$build/Server/brindlemoor-server" --work "$work/run" --certs "$build/certs" --repo . \
        --window "$window" --host-option --renderer --host-option "$renderer" \
        --group Tests/Bench/desktop-latency --shots "$work/shots" 2>&1 |
        sed -n 's/^realtime-latency: median \([0-9.]*\) ms.*/\1/p')
      figures+=("${ms:-none}")
    done
    echo "$window $renderer key-to-motion (ms, real clock, 60 Hz loop): ${figures[*]}"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
