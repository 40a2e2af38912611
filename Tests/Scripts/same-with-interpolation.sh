#!/usr/bin/env bash
# Runs a group of scripts twice through a host's runner, drawing between
# steps and not, and compares all the scripts printed: the drawing must
# change no number. Times (the latency probe's, the frame figure) and the
# browser's own messages about WebGL are left out of the comparison.
#   same-with-interpolation.sh WORK RUNNER [ARGS...]
# RUNNER takes --work DIR and --host-option OPTION (run-script.sh, run-script.js).
set -euo pipefail
work=$1
shift
mkdir -p "$work"
for mode in on off; do
  status=0
  "$@" --work "$work/$mode" --host-option --interpolation --host-option "$mode" >"$work/$mode.out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/$mode.out"
    # 77: the runner skipped (no browser, no page); the test says so.
    exit "$status"
  fi
  grep -v -E '^(\[page\] )?(latency|frames):|^\[page\] \[\.WebGL-' "$work/$mode.out" >"$work/$mode.kept" || true
done
diff "$work/on.kept" "$work/off.kept"
