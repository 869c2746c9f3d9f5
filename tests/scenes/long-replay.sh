#!/bin/sh
# Plays a recorded run three times side by side and checks that the three traced the same state hash at every
# line, and that they showed the goals the recording run showed. The recording holds input only: when the
# levels change under it, the hero's presses no longer lead where they did and the goals differ, so the
# recording is to be made again with the script beside it.
# Arguments: the program, the recording (.jsonl or .jsonl.xz) and its goals (tests/data/replays/goals.sh).
set -eu
skyline=$1
recording=$2
goals=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$recording" in
  *.xz) xz -dc "$recording" > "$work/run.jsonl" ;;
  *) cp "$recording" "$work/run.jsonl" ;;
esac
pids=""
for i in 1 2 3; do
  "$skyline" --headless --replay "$work/run.jsonl" --data-dir "$work/store$i" --trace "$work/trace$i.jsonl" 2>"$work/err$i" &
  pids="$pids $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
for i in 1 2 3; do
  sed -n 's/.*"frame":\([0-9]*\),"hash":"\([0-9a-f]*\)".*/\1 \2/p' "$work/trace$i.jsonl" > "$work/hashes$i"
done
lines=$(wc -l < "$work/hashes1")
if [ "$lines" -lt 2 ]; then
  echo "replay 1 traced no state hashes:"
  cat "$work/err1"
  status=1
fi
for i in 2 3; do
  if ! cmp -s "$work/hashes1" "$work/hashes$i"; then
    echo "replay $i differs from replay 1:"
    diff "$work/hashes1" "$work/hashes$i" | head -5
    status=1
  fi
done
sh "$(dirname "$goals")/goals.sh" "$work/trace1.jsonl" > "$work/goals1"
if ! cmp -s "$goals" "$work/goals1"; then
  echo "the replay no longer shows the goals the recording run showed (the game changed under the recording):"
  diff "$goals" "$work/goals1" | head -10
  echo "remake it with $(dirname "$goals")/make-autoplay-run.sh build/skyline and commit the recording and its goals"
  status=1
fi
[ $status -eq 0 ] && echo "three replays, $lines state hashes each, up to frame $(tail -1 "$work/hashes1" | cut -d' ' -f1), $(wc -l < "$goals") goals and outcomes as recorded: all the same"
exit $status
