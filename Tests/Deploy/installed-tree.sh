#!/usr/bin/env bash
# The server as an operator installs it: `cmake --install` into a temporary
# prefix, the tree moved elsewhere, and the programs run from there. The
# server must find its banned words in the installed tree (a word added to
# the installed copy only is refused), answer /ping, and each program print
# its version and commit. With --require-replays alone it must find the
# installed brindlemoor-replay and its package, and take a run the headless
# host plays, when that host is given.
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
  bin/brindlemoor-replay share/brindlemoor/ng_words.txt share/brindlemoor/Resources; do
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

# The replay program names the build's version; the server learns it so.
ready=$("$root/bin/brindlemoor-replay" </dev/null | head -n1)
[[ $ready =~ ^ready\ [0-9a-f]{16}$ ]] || fail "brindlemoor-replay began with \"$ready\""
# It plays with the installed package, not the build's.
package=$("$root/bin/brindlemoor-replay" --help | sed -n 's/^The package played with, unless --resources: //p')
[ "$package" -ef "$root/share/brindlemoor/Resources" ] ||
  fail "brindlemoor-replay plays with \"$package\", not the installed package"

echo "zzqq" >>"$root/share/brindlemoor/ng_words.txt"
# No --replays: the server starts the installed program, or does not start.
# The host's frames run far faster than the clock; the push rules count time
# at the scripts' scale.
"$root/bin/brindlemoor-server" --http --port 0 --db "$work/server.db" --require-replays \
  --time-scale 100000 >"$work/out" 2>"$work/err" &
server_pid=$!
# shellcheck source=scripts/listening.sh
. "$(dirname "$0")/../../scripts/listening.sh"
url=$(wait_listening "$work/out" "$server_pid" 10) ||
  fail "the server did not say where it listens: $(cat "$work/err")"

[ "$(curl -sS "${url}ping")" = '{"result":0}' ] || fail "/ping did not answer"

# The game's parameter form: Base64 with '-' for '/'.
param() { printf '%s' "$1" | base64 -w0 | tr '/' '-'; }
signup() {
  curl -sS "${url}orvanesystem/api/gamers/signup/$(param "$BRINDLEMOOR_APP_CODE")/$(param "$1")/"
}
[[ $(signup "azzqqb") == '{"result":-102}' ]] || fail "a word of the installed list was not refused"
[[ $(signup "xadminx") == '{"result":-102}' ]] || fail "a shipped banned word was not refused"
[[ $(signup "alice") == '{"result":0,'* ]] || fail "an ordinary name was refused"

# A run pushed by the game is played again by the installed program with the
# installed package: the script fails unless its push is taken.
headless=""
for program in "$@"; do
  [ "$(basename "$program")" = brindlemoor-headless ] && headless=$program
done
if [ -n "$headless" ]; then
  scripts=$(cd "$(dirname "$0")/../Scripts" && pwd)
  mkdir "$work/save"
  "$headless" --save "$work/save" --seed 7 --server "$url" "$scripts/result.script" >"$work/script" 2>&1 ||
    fail "the pushing script failed: $(tail -n 20 "$work/script")"
  "$root/bin/brindlemoor-server-admin" --db "$work/server.db" replay "せんし" >"$work/replay" ||
    fail "no replay of the pushed run"
  [ -s "$work/replay" ] || fail "the pushed run was stored without its replay"
fi
echo "installed-tree: ok, served from $root"
