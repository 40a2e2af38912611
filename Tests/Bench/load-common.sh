# shellcheck shell=bash
# Pieces the load benchmarks share; sourced by server-load.sh and
# cluster-load.sh from the repository's root.

# Builds the server and its seed tool in BUILD (a Release tree, made when missing).
build_server() {
  local build=$1
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target brindlemoor-server brindlemoor-server-seed -j"${JOBS:-6}" >/dev/null
}

# Writes to FILE a wrk script asking for a page of 10 at a random offset over
# a ranking of PLAYERS.
write_page_lua() {
  cat >"$1" <<LUA
-- A page of 10 at a random offset over the whole ranking.
math.randomseed(20261223)
request = function()
  local offset = math.random(0, math.max(0, $2 - 10))
  return wrk.format("GET", "/orvanesystem/api/rankings/get/1/" .. offset .. "/10/")
end
LUA
}

# wrk's --latency report on stdin; prints "requests/s mean-ms p99-ms max-ms
# errors", the errors being socket errors, time-outs and answers other than 2xx.
wrk_figures() {
  awk '
    function ms(text) {
      if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
      if (text ~ /ms$/) return substr(text, 1, length(text) - 2) + 0
      if (text ~ /s$/) return substr(text, 1, length(text) - 1) * 1000
      return text + 0
    }
    $1 == "Latency" && !mean { mean = ms($2); max = ms($4) }
    $1 == "99%" { p99 = ms($2) }
    $1 == "Requests/sec:" { rps = $2 }
    /Socket errors/ { gsub(",", ""); errors = $4 + $6 + $8 + $10 }
    /Non-2xx/ { errors += $NF }
    END { printf "%d %.3f %.3f %.1f %d\n", rps, mean, p99, max, errors }'
}
