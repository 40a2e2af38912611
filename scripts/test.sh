#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
#   scripts/test.sh            release build with -Werror (build/ci)
#   PRESET=debug scripts/test.sh   sanitizer build
# then the web host (scripts/build-web.sh) for the browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

preset=${PRESET:-ci}
jobs=${JOBS:-$(nproc)}
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"
# The web host in its own emscripten configuration, on the package just built;
# the browser tests load it.
if command -v emcmake >/dev/null 2>&1; then
  NATIVE_BUILD="build/$preset" WEB_BUILD="build/$preset-web" JOBS="$jobs" scripts/build-web.sh "build/$preset/web-site"
else
  echo "test: emscripten is not installed; the browser tests are skipped"
fi
ctest --preset "$preset" --parallel "$jobs" "$@"
