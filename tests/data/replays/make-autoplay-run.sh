#!/bin/sh
# Records the long run the replay check plays back: the first 18,000 frames (five minutes of play) of the whole
# game played by the autoplay pilot from launch, through the front door and the first levels. Writes the
# recording (xz-compressed) and the goals the run showed, which every replay must show again:
#   tests/data/replays/make-autoplay-run.sh build/skyline
set -eu
skyline=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pilot has not finished the whole game by then, which it reports with status 3.
status=0
"$skyline" --headless --autoplay --frames 18000 --data-dir "$work/store" --record-input "$work/run.jsonl" \
  --trace "$work/trace.jsonl" 2>"$work/err" || status=$?
if [ $status -ne 0 ] && [ $status -ne 3 ]; then
  cat "$work/err"
  exit 1
fi
xz -9 -c "$work/run.jsonl" > "$here/Autoplay18000.jsonl.xz"
sh "$here/goals.sh" "$work/trace.jsonl" > "$here/Autoplay18000.goals"
echo "recorded $(tail -1 "$work/run.jsonl"); goals:"
cat "$here/Autoplay18000.goals"
