#!/usr/bin/env bash
# Makes, where missing, a local certificate authority and a certificate for
# 127.0.0.1 signed by it, for the game server on this machine:
#   scripts/make-certs.sh DIR [ADDRESS...]
#     DIR/ca.pem, DIR/ca-key.pem          the authority the game trusts (a setting)
#     DIR/server.pem, DIR/server-key.pem  the server's certificate (IP 127.0.0.1, DNS localhost,
#                                         and each IP address given, e.g. the machine's on the
#                                         local network, for a phone there)
# Existing files are kept; a server certificate that the authority does not
# verify, that expires within a day or that lacks an address given is made again.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 DIR [ADDRESS...]" >&2
  exit 2
fi
dir=$1
shift
names="IP:127.0.0.1,DNS:localhost"
for address in "$@"; do
  [ "$address" = 127.0.0.1 ] || names="$names,IP:$address"
done
mkdir -p "$dir"
umask 077
# Tests that start in parallel all ask for the same folder: one makes the
# files, the others wait and then find them.
exec 9>"$dir/.lock"
flock 9

# Whether the server certificate names every address given.
has_addresses() {
  local present
  present=$(openssl x509 -in "$cert" -noout -ext subjectAltName 2>/dev/null | tr -d ' ')
  for address in "$@"; do
    case ",$present," in *"IPAddress:$address,"*) ;; *) return 1 ;; esac
  done
}

ca=$dir/ca.pem
ca_key=$dir/ca-key.pem
cert=$dir/server.pem
key=$dir/server-key.pem

if [ ! -s "$ca" ] || [ ! -s "$ca_key" ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$ca_key" -out "$ca" -days 3650 -sha256 \
    -subj "/CN=Brindlemoor local CA" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -addext "subjectKeyIdentifier=hash" 2>/dev/null
  rm -f "$cert" "$key"
  echo "make-certs: new certificate authority $ca"
fi

if [ -s "$cert" ] && [ -s "$key" ] &&
   openssl verify -CAfile "$ca" "$cert" >/dev/null 2>&1 &&
   openssl x509 -in "$cert" -noout -checkend 86400 >/dev/null 2>&1 &&
   has_addresses "$@"; then
  :
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cat > "$work/ext.cnf" <<EXT
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=$names
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
EXT
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$key" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
  openssl x509 -req -in "$work/server.csr" -CA "$ca" -CAkey "$ca_key" \
    -set_serial "0x$(openssl rand -hex 16)" -days 825 -sha256 \
    -extfile "$work/ext.cnf" -out "$cert" 2>/dev/null
  echo "make-certs: new server certificate $cert"
fi

chmod 600 "$ca_key" "$key"
chmod 644 "$ca" "$cert"
