#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang with libFuzzer, ASan and
# UBSan) and fuzzes each for a while.
#   scripts/fuzz.sh                 every target, 60 s each
#   scripts/fuzz.sh TARGET [SECONDS]   one target (json, base64, url, date, replay,
#                                      layout, store, script, server, name)
# Seeds come from Tests/Fuzz/corpus/TARGET (never written); what the run adds
# goes to build/fuzz/corpus/TARGET, a finding to build/fuzz/findings/TARGET.
# A finding fails the script: mend the fault, then put the input into
# Tests/Fuzz/corpus/TARGET so that scripts/test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
for p in clang-14 libclang-rt-14-dev llvm-14; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    BRINDLEMOOR_PACKAGES=("$p"); brindlemoor_install_packages
  fi
done

all=(json base64 url date layout store replay script server name)
targets=("${all[@]}")
seconds=60
if [ $# -ge 1 ] && [ -n "$1" ]; then targets=("$1"); fi
if [ $# -ge 2 ]; then seconds=$2; fi
for t in "${targets[@]}"; do
  [ -d "Tests/Fuzz/corpus/$t" ] || { echo "fuzz: unknown target $t (one of: ${all[*]})" >&2; exit 2; }
done

jobs=${JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/Tests/Fuzz/ubsan.supp"
failed=()
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t findings=build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  echo "== fuzz $t for ${seconds} s"
  start=$(date +%s)
  if build/fuzz/Tests/Fuzz/brindlemoor-fuzz-"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "Tests/Fuzz/corpus/$t" \
      >"build/fuzz/$t.log" 2>&1; then
    echo "   $t: no finding in $(( $(date +%s) - start )) s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$') runs"
  else
    echo "   $t: FINDING after $(( $(date +%s) - start )) s, see build/fuzz/$t.log and $findings/" >&2
    tail -n 40 "build/fuzz/$t.log" >&2
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: findings in: ${failed[*]}" >&2; exit 1; }
