#!/usr/bin/env bash
# The server as an operator installs it: `cmake --install` into a temporary
# prefix, the tree moved elsewhere, and the programs run from there. The
# server must find its banned words in the installed tree (a word added to
# the installed copy only is refused), answer /ping, and each program print
# its version and commit.
# Usage: BRINDLEMOOR_APP_CODE=UUID installed-tree.sh BUILD_DIR [HOST_PROGRAM...]
set -euo pipefail

build=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/brindlemoor-install.XXXXXX")
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "installed-tree: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" --component server >/dev/null
# Moved after the install: nothing may point back at the prefix or the build.
mv "$work/prefix" "$work/moved"
root=$work/moved
for file in bin/brindlemoor-server bin/brindlemoor-server-admin bin/brindlemoor-server-seed \
  share/brindlemoor/ng_words.txt; do
  [ -e "$root/$file" ] || fail "$file is not installed"
done

# "NAME VERSION (commit COMMIT)", the same commit for every program of the build.
commits=()
check_version() {
  local program=$1 name
  name=$(basename "$program")
  local line
  line=$("$program" --version) || fail "$name --version failed"
  [[ $line =~ ^$name\ [0-9]+\.[0-9]+(\.[0-9]+)?\ \(commit\ ([^ ]+)\)$ ]] ||
    fail "$name --version printed \"$line\""
  commits+=("${BASH_REMATCH[2]}")
}
for program in "$root"/bin/brindlemoor-server "$root"/bin/brindlemoor-server-admin \
  "$root"/bin/brindlemoor-server-seed "$@"; do
  check_version "$program"
done
for commit in "${commits[@]}"; do
  [ "$commit" = "${commits[0]}" ] || fail "the programs name different commits: ${commits[*]}"
done

echo "zzqq" >>"$root/share/brindlemoor/ng_words.txt"
"$root/bin/brindlemoor-server" --http --port 0 --db "$work/server.db" >"$work/out" 2>"$work/err" &
server_pid=$!
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on //p' "$work/out" 2>/dev/null || true)
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server exited: $(cat "$work/err")"
  sleep 0.1
done
[ -n "$url" ] || fail "the server did not say where it listens"

[ "$(curl -sS "${url}ping")" = '{"result":0}' ] || fail "/ping did not answer"

# The game's parameter form: Base64 with '-' for '/'.
param() { printf '%s' "$1" | base64 -w0 | tr '/' '-'; }
signup() {
  curl -sS "${url}orvanesystem/api/gamers/signup/$(param "$BRINDLEMOOR_APP_CODE")/$(param "$1")/"
}
[[ $(signup "azzqqb") == '{"result":-102}' ]] || fail "a word of the installed list was not refused"
[[ $(signup "xadminx") == '{"result":-102}' ]] || fail "a shipped banned word was not refused"
[[ $(signup "alice") == '{"result":0,'* ]] || fail "an ordinary name was refused"
echo "installed-tree: ok, served from $root"
