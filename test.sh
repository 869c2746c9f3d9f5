#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite. $SKYLINE_BUILD_DIR picks the
# build directory (default: build); extra arguments go to CMake when it configures, and $SKYLINE_CTEST_ARGS
# (words) to CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${SKYLINE_BUILD_DIR:-build}"
"$here/scripts/bootstrap.sh" "$build_dir" "$@"
cd "$here/$build_dir"
ctest --output-on-failure -j "$(nproc)" ${SKYLINE_CTEST_ARGS:-}
