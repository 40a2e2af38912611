#!/usr/bin/env bash
# scripts/serve-web.sh --lan binds the given address over HTTPS, with a
# certificate of the local authority naming that address. A second loopback
# address stands for the machine's one on the network: nothing leaves it.
#   Tests/Web/serve-lan.sh SERVER_BIN SITE WORK
set -euo pipefail
server=$1 site=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
# Made before the server starts, so that the first look for its address
# does not race the shell that opens it.
: >"$work/out"
address=127.0.0.2
PORT=0 LAN_ADDRESS=$address BRINDLEMOOR_SERVER_BIN=$server BRINDLEMOOR_DATA=$work \
  "$(dirname "$0")/../../scripts/serve-web.sh" "$site" --lan >"$work/out" 2>"$work/log" &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
# shellcheck source=scripts/listening.sh
. "$(dirname "$0")/../../scripts/listening.sh"
url=$(wait_listening "$work/out" "$pid" 10) || { echo "the server did not start:"; cat "$work/log"; exit 1; }
echo "served at $url"
case "$url" in https://$address:*) ;; *) echo "not HTTPS on $address: $url"; exit 1 ;; esac
port=${url##*:}
port=${port%/}
answer=$(openssl s_client -connect "$address:$port" -CAfile "$work/certs/ca.pem" -verify_ip "$address" \
  -verify_return_error </dev/null 2>&1 || true)
echo "$answer" | grep -q "Verify return code: 0 (ok)" || { echo "the certificate is not trusted for $address:"; echo "$answer" | tail -5; exit 1; }
openssl x509 -in "$work/certs/server.pem" -noout -ext subjectAltName | grep -q "IP Address:$address" ||
  { echo "the certificate does not name $address"; exit 1; }
echo "LAN SERVING PASSED"
