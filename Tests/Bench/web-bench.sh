#!/usr/bin/env bash
# The web host's figures beside the desktop host's, in one run: download
# sizes (gzipped as served), time to the title in headless Chromium on
# loopback, the frame cost of stage 11 at a phone's 2400 x 1080 pixels, the
# bytes of a first and a second visit and the time to the name screen on
# loopback, 20 ms / 9 Mbit/s and 400 ms / 400 kbit/s (DevTools throttling),
# frame pacing and tap-to-motion during runs on the real clock (also with the
# CPU slowed four times); then the desktop host's frame cost of the same
# stage (desktop-fps.sh).
#   Tests/Bench/web-bench.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-150}
site="$build/web-site"
[ -f "$site/index.html" ] || NATIVE_BUILD="$build" WEB_BUILD="$build-web" scripts/build-web.sh "$site" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== download (bytes as sent to a browser taking gzip)"
total=0
for f in index.html brindlemoor-web.js brindlemoor-web.wasm package.json "$(basename "$site"/brindlemoor-*.pack)"; do
  raw=$(stat -c %s "$site/$f")
  sent=$raw
  [ -f "$site/$f.gz" ] && sent=$(stat -c %s "$site/$f.gz")
  total=$((total + sent))
  printf '%-34s %9d raw %9d sent\n' "$f" "$raw" "$sent"
done
echo "total sent: $total"
echo "== web host (headless Chromium, SwiftShader)"
node Tests/Bench/web-bench.js --server-bin "$build/Server/brindlemoor-server" --site "$site" --work "$work/web" \
  --frames "$frames" 2>&1 | grep -v '^\[page'
echo "== desktop host (SDL software renderer, 1280 x 720)"
if [ -x "$build/Hosts/Desktop/brindlemoor" ]; then
  Tests/Bench/desktop-fps.sh "$build" "$frames"
else
  echo "desktop host not built"
fi
