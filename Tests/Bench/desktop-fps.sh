#!/usr/bin/env bash
# Frame cost of the desktop host on the heaviest stage, with SDL's software
# renderer (no display needed): plays to stage 10 against a local server,
# then draws FRAMES frames there and prints the mean time of one.
#   Tests/Bench/desktop-fps.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-150}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SHOT_FRAMES=$frames Tests/Scripts/run-script.sh --host "$build/Hosts/Desktop/brindlemoor" \
  --server-bin "$build/Server/brindlemoor-server" --work "$work/run" --certs "$build/certs" --repo . \
  --group Tests/Bench/desktop-fps --shots "$work/shots" 2>&1 | grep -E '^frames:|FAILED'
