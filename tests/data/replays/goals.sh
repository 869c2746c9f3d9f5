#!/bin/sh
# The goals shown and the objectives' outcomes in a trace, one a line ("goal 2 Meet the firefighters",
# "objective 0 complete"): what a replay of a recorded run must show again.
sed -n -e 's/.*"kind":"goal","level":\([0-9]*\),"text":"\([^"]*\)".*/goal \1 \2/p' \
       -e 's/.*"kind":"objective","level":\([0-9]*\),.*"result":"\([a-z]*\)".*/objective \1 \2/p' "$1"
