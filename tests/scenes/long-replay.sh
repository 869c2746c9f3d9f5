#!/bin/sh
# Plays a recorded run three times side by side and checks that the three traced the same state hash at every
# line. (The recording holds input only, so it stays valid when the game changes; the hashes do not.)
# Arguments: the program and the recording.
set -eu
skyline=$1
recording=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=""
for i in 1 2 3; do
  "$skyline" --headless --replay "$recording" --data-dir "$work/store$i" --trace "$work/trace$i.jsonl" 2>"$work/err$i" &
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
[ $status -eq 0 ] && echo "three replays, $lines state hashes each, up to frame $(tail -1 "$work/hashes1" | cut -d' ' -f1): all the same"
exit $status
