#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
#   scripts/test.sh            release build with -Werror (build/ci)
#   PRESET=debug scripts/test.sh   sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

preset=${PRESET:-ci}
jobs=${JOBS:-$(nproc)}
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"
ctest --preset "$preset" --parallel "$jobs" "$@"
