#!/bin/sh
# Plays a recorded run three times side by side and checks that every state hash of each replay is the one the
# recording run traced. Arguments: the program, the recording, the recording run's hashes ("FRAME HASH" lines).
set -eu
skyline=$1
recording=$2
expected=$3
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
  if ! cmp -s "$expected" "$work/hashes$i"; then
    echo "replay $i differs from the recording run:"
    cat "$work/err$i"
    diff "$expected" "$work/hashes$i" | head -5
    status=1
  fi
done
[ $status -eq 0 ] && echo "three replays of $(wc -l < "$expected") state hashes each match the recording run"
exit $status
