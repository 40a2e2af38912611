#!/usr/bin/env bash
# A run recorded by the headless host (pushed to a server that requires
# replays), then played by the desktop host with --replay: both give the
# same numbers, and the picture is the run's last frame.
#   replay.sh HEADLESS DESKTOP SERVER REPLAY_PROGRAM CERTS WORK
set -euo pipefail
headless=$1 desktop=$2 server=$3 replays=$4 certs=$5 work=$6
repo="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$work"
mkdir -p "$work"
sed "s|@OUT@|$work/replay.txt|" "$repo/Tests/Desktop/replay-record.script" >"$work/record.script"
"$repo/Tests/Scripts/run-script.sh" --host "$headless" --server-bin "$server" --replays "$replays" \
  --work "$work/run" --certs "$certs" --repo "$repo" --group "$work/record"
recorded=$(cut -d' ' -f2- "$work/replay.txt")
played=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop" --save "$work/save" \
  --replay "$work/replay.txt" --screenshot "$work/replay.png" 2>/dev/null | sed -n 's/^replay played //p')
echo "recorded: $recorded"
echo "played:   $played"
[ -s "$work/replay.png" ] || { echo "no picture"; exit 1; }
# The desktop also says the frames; the numbers before them must be the same.
[ "${played% frames=*}" = "$recorded" ] && echo "DESKTOP REPLAY PASSED"
