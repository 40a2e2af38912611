#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop host need,
# only those that are missing, without questions. Sourced by test.sh and play.sh.
set -euo pipefail

BRINDLEMOOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libsqlite3-dev libboost-dev
  # cpp-httplib: the integration tests' HTTPS server that closes idle connections.
  libcpp-httplib-dev
  # PostgreSQL and Redis backends, and the load balancer in front of several instances.
  postgresql libpq-dev redis-server libhiredis-dev haproxy
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libvorbis-dev libogg-dev fontconfig fonts-ipafont-gothic
  xvfb xauth xdotool wrk procps
  # The load benchmark's other clients, beside wrk.
  curl python3 redis-tools
)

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

brindlemoor_install_packages
