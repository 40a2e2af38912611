#!/usr/bin/env bash
# Frame cost of the desktop host on the heaviest stage with each of its
# renderers, GL (Mesa's llvmpipe through SDL's offscreen driver) and
# software, at 1280x720 and 2400x1080 (no display needed): plays to stage 10
# against a local server, then draws FRAMES frames there and prints the mean
# time of one, the step's and the drawing's (GL's waited for to the last
# pixel), with the load average.
#   Tests/Bench/desktop-fps.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-150}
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
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
