#!/usr/bin/env bash
# Checks the samples of Server/deploy/ with the tools that read them:
#   units    systemd-analyze verify on both units (the installed path of the
#            server replaced by the build's, which verify looks for)
#   rules    promtool check rules and check config ($PROMTOOL, else on PATH)
#   haproxy  haproxy -c on the sample, with a local certificate in place
# Exit status 77 (skipped) when the tool is not installed.
# Usage: check-samples.sh units|rules|haproxy SOURCE_DIR BUILD_DIR
set -euo pipefail

what=$1
deploy=$2/Server/deploy
build=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/brindlemoor-deploy.XXXXXX")
trap 'rm -rf "$work"' EXIT

# WHY, when given, says why scripts/setup.sh does not install the tool.
need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "check-samples: SKIPPED: $1 is not installed, so the $what samples are not checked${2:+ ($2)}"
    exit 77
  fi
}

case $what in
  units)
    need systemd-analyze
    for unit in "$deploy"/systemd/*.service; do
      sed "s|/usr/local/bin/brindlemoor-server|$build/Server/brindlemoor-server|" "$unit" >"$work/$(basename "$unit")"
    done
    # A template is verified as one of its instances.
    mv "$work/brindlemoor-server@.service" "$work/brindlemoor-server@8001.service"
    # verify prints its findings and still exits 0 for some of them: any output fails.
    output=$(systemd-analyze verify "$work"/*.service 2>&1) || { echo "$output"; exit 1; }
    [ -z "$output" ] || { echo "$output"; exit 1; }
    ;;
  rules)
    promtool=${PROMTOOL:-promtool}
    need "$promtool" "Debian package prometheus, left out of scripts/setup.sh for its size and the server it brings; install it or set PROMTOOL to run this check"
    "$promtool" check rules "$deploy/prometheus/brindlemoor-alerts.yml"
    cp "$deploy"/prometheus/*.yml "$work/"
    "$promtool" check config "$work/prometheus.yml"
    ;;
  haproxy)
    need haproxy
    "$2/scripts/make-certs.sh" "$work/certs" >/dev/null
    cat "$work/certs/server.pem" "$work/certs/server-key.pem" >"$work/haproxy.pem"
    sed -e "s|/etc/haproxy/brindlemoor.pem|$work/haproxy.pem|" -e "s|/etc/brindlemoor/ca.pem|$work/certs/ca.pem|" \
      "$deploy/haproxy/brindlemoor.cfg" >"$work/brindlemoor.cfg"
    haproxy -c -q -f "$work/brindlemoor.cfg"
    ;;
  *)
    echo "usage: check-samples.sh units|rules|haproxy SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
echo "check-samples: $what ok"
