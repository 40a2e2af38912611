#!/usr/bin/env bash
# Serves a built web page (scripts/build-web.sh) from the game server, in the
# foreground, and prints its address:
#   scripts/serve-web.sh SITE_DIR           plain HTTP on loopback (a loopback
#                                           page is a secure context all the same)
#   scripts/serve-web.sh SITE_DIR --lan     HTTPS on the machine's address on the
#                                           local network, with a certificate of
#                                           the local authority naming it, for a phone
# BRINDLEMOOR_SERVER_BIN (default build/default/Server/brindlemoor-server),
# BRINDLEMOOR_DATA (default data: the database, the certificates), PORT
# (default 0, any free one; 8443 with --lan) and LAN_ADDRESS (default the
# first address `hostname -I` gives) change where things are.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:?usage: scripts/serve-web.sh SITE_DIR [--lan]}
server=${BRINDLEMOOR_SERVER_BIN:-build/default/Server/brindlemoor-server}
data=${BRINDLEMOOR_DATA:-data}
mkdir -p "$data"

if [ "${2:-}" = "--lan" ]; then
  address=${LAN_ADDRESS:-$(hostname -I 2>/dev/null | awk '{print $1}')}
  [ -n "$address" ] || { echo "serve-web: no network address found (set LAN_ADDRESS)" >&2; exit 1; }
  scripts/make-certs.sh "$data/certs" "$address" >&2
  echo "serve-web: a phone must trust $data/certs/ca.pem first (README: Playing on a phone)" >&2
  exec "$server" --host "$address" --port "${PORT:-8443}" --db "$data/server.sqlite" --web "$site" \
    --cert "$data/certs/server.pem" --key "$data/certs/server-key.pem"
fi
exec "$server" --http --port "${PORT:-0}" --db "$data/server.sqlite" --web "$site"
