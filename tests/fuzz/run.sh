#!/bin/sh
# Runs every fuzz target of the build folder $1 for $2 seconds (default 11) from its seed corpus, after the
# inputs that once crashed it (regressions/<target>/). A crash fails the run; libFuzzer keeps its input in
# regressions/<target>/ and it is printed here, to be committed as a regression case.
set -eu
build=$1
seconds=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
assets=$here/../../assets
data=$here/../data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in SceneLoaderFuzz TemplateFuzz DisplayConfigFuzz ControlsFuzz InputScriptFuzz RecordingFuzz; do
  case $target in
    SceneLoaderFuzz) seeds="$assets/scenes $data/scenes" ;;
    TemplateFuzz) seeds="$assets/templates $data/templates" ;;
    DisplayConfigFuzz) seeds="$here/seeds/config" ;;
    ControlsFuzz) seeds="$here/seeds/controls" ;;
    InputScriptFuzz) seeds="$here/seeds/script" ;;
    RecordingFuzz) seeds="$here/seeds/recording" ;;
  esac
  regressions=$here/regressions/$target
  mkdir -p "$regressions" "$work/$target"
  echo "== fuzz: $target, ${seconds}s"
  if ls "$regressions"/* >/dev/null 2>&1; then
    "$build/tests/fuzz/$target" "$regressions"/* || status=1
  fi
  # New inputs go to the scratch folder first in the list; the seeds are only read.
  if ! "$build/tests/fuzz/$target" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$regressions/" "$work/$target" $seeds; then
    status=1
    for crash in "$regressions"/*; do
      echo "== fuzz: $target crashed on $crash (base64 below; commit it there):"
      base64 "$crash"
    done
  fi
done
exit $status
