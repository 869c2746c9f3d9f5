#!/bin/sh
# Runs a test program that needs a display under a virtual X display with Mesa's software renderer.
# Exits 77 (CTest's "skipped") when xvfb-run is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
