#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop host need,
# only those that are missing, without questions, and the node modules of the
# browser tests. Sourced by test.sh and play.sh. The native build needs none
# of the web packages (emscripten, chromium, node).
set -euo pipefail

BRINDLEMOOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  # The lints of the tests format.tree (shell scripts) and tidy.tree (C++).
  shellcheck clang-tidy
  rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libsqlite3-dev libboost-dev
  # The server's checks of player names (normalisation, look-alike names).
  libicu-dev
  # cpp-httplib: the integration tests' HTTPS server that closes idle connections.
  libcpp-httplib-dev
  # PostgreSQL and Redis backends, and the load balancer in front of several instances.
  postgresql libpq-dev redis-server libhiredis-dev haproxy
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  # The desktop's GL renderer, and Mesa's llvmpipe for it where there is no GPU.
  libgles-dev libgl1-mesa-dri
  libvorbis-dev libogg-dev fontconfig fonts-ipafont-gothic
  xvfb xauth xdotool wrk procps
  # The load benchmark's other clients, beside wrk.
  curl python3 redis-tools
  # The web host and its browser tests; palette pictures for its package,
  # measured against the drawn ones.
  emscripten libstb-dev chromium brotli pngquant python3-pil
)
# node and npm may come from elsewhere than Debian; the packages only when
# the commands are missing.
command -v node >/dev/null 2>&1 || BRINDLEMOOR_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || BRINDLEMOOR_PACKAGES+=(npm)

brindlemoor_missing_packages() {
  local missing=()
  for p in "${BRINDLEMOOR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

brindlemoor_install_packages() {
  local missing
  missing=$(brindlemoor_missing_packages)
  [ -z "$missing" ] && return 0
  echo "setup: installing: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "setup: need root or sudo to install: $missing" >&2; return 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
}

# The browser tests' modules, from their lock file; puppeteer drives Debian's
# chromium, so it downloads no browser.
brindlemoor_install_node_modules() {
  local folder
  folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/Tests/Web"
  command -v npm >/dev/null 2>&1 || return 0
  if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
     [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    echo "setup: installing the node modules of the browser tests"
    (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
      echo "setup: the node modules could not be installed; the browser tests will be skipped" >&2
  fi
}

brindlemoor_install_packages
brindlemoor_install_node_modules
