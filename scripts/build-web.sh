#!/usr/bin/env bash
# Builds the web host into a folder ready for `brindlemoor-server --web DIR`:
# index.html, brindlemoor-web.js and .wasm, the game package (package.json and
# its stream, pictures as palette PNGs where they look the same), the app's
# manifest and icons, the service worker that keeps them for offline starts,
# and compressed copies (.gz, .br) of what compresses.
#   scripts/build-web.sh [OUT_DIR]      default build/web-site
# The game package comes from the native build (NATIVE_BUILD, default
# build/default, built here if missing); the module is built with Debian's
# emscripten in build/web (WEB_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/web-site}
native=${NATIVE_BUILD:-build/default}
web=${WEB_BUILD:-build/web}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

command -v emcmake >/dev/null || { echo "build-web: emscripten is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
if [ ! -f "$native/Resources.stamp" ]; then
  preset=$(basename "$native")
  cmake --preset "$preset" >/dev/null
  cmake --build "$native" --target brindlemoor-resources --parallel "$jobs"
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$web/build.ninja" ]; then
  emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLEMOOR_WERROR=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$web" --target brindlemoor-web --parallel "$jobs"

mkdir -p "$out"
for f in brindlemoor-web.js brindlemoor-web.wasm; do
  cp "$web/Hosts/Web/$f" "$out/$f"
done
cp Hosts/Web/index.html Hosts/Web/manifest.webmanifest "$native"/Resources/Web/*.png "$out/"
# Debian's python, where python3-pil lives, whatever python3 a shell finds first.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
JOBS=$jobs "$python" Hosts/Web/make-package.py --pictures "$web/packed-pictures" "$native/Resources" "$out"
"$python" Hosts/Web/make-worker.py Hosts/Web/sw.js "$out"
# Compressed copies, kept only where they save a tenth or more.
for f in "$out"/index.html "$out"/brindlemoor-web.js "$out"/brindlemoor-web.wasm "$out"/package.json "$out"/*.pack \
         "$out"/sw.js "$out"/manifest.webmanifest; do
  rm -f "$f.gz" "$f.br"
  gzip -9 -k -n -c "$f" >"$f.gz"
  if command -v brotli >/dev/null; then brotli -q 11 -f -k -o "$f.br" "$f"; fi
  size=$(stat -c %s "$f")
  for packed in "$f.gz" "$f.br"; do
    if [ -f "$packed" ] && [ $(( $(stat -c %s "$packed") * 10 )) -gt $(( size * 9 )) ]; then rm -f "$packed"; fi
  done
done
echo "build-web: page in $out (serve it with brindlemoor-server --web $out)"
