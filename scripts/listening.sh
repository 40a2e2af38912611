# shellcheck shell=bash
# Sourced by the scripts that start a server: waits until FILE holds the
# server's "listening on URL" line and prints the URL. Fails after SECONDS
# (20 unless given), or at once when PID is given and that process ends.
#   url=$(wait_listening FILE [PID] [SECONDS])
wait_listening() {
  local file=$1 pid=${2:-} seconds=${3:-20} url="" i
  for ((i = 0; i < seconds * 20; i++)); do
    url=$(sed -n 's/^listening on //p' "$file" 2>/dev/null | head -n1 || true)
    if [ -n "$url" ]; then
      echo "$url"
      return 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.05
  done
  return 1
}
