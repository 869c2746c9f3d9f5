#!/bin/sh
# Records the long Sandbox run the replay check plays back: 18,000 frames (five minutes of play) of a pattern
# of walking, turning, sprinting, jumping, punching, flying and the beam that repeats every 600 frames:
#   tests/data/replays/make-sandbox-run.sh build/skyline
set -eu
skyline=$1
here=$(cd "$(dirname "$0")" && pwd)
script=""
base=0
while [ $base -lt 18000 ]; do
  for step in "20:W:down" "80:LeftShift:down" "110:Space:down" "112:Space:up" "140:D:down" "170:Home:down" \
              "172:Home:up" "200:D:up" "230:LeftShift:up" "260:A:down" "300:A:up" "320:G:down" "360:G:up" \
              "380:W:up" "400:F:down" "402:F:up" "420:W:down" "480:W:up" "500:F:down" "502:F:up" "540:S:down" \
              "580:S:up"; do
    frame=${step%%:*}
    script="$script $((base + frame)):${step#*:}"
  done
  base=$((base + 600))
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$skyline" --headless --scene Sandbox --frames 18000 --data-dir "$data/store" --input-script "$script" \
  --record-input "$here/Sandbox18000.jsonl"
