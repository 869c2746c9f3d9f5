#!/usr/bin/env bash
# Installs what is missing, builds and starts the game in a window on the first scene of the scene list.
# Without a display it runs under a virtual one (xvfb-run) when installed, else headless. Arguments go to
# the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/bootstrap.sh" build
game="$here/build/skyline"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  echo "play.sh: no display found; running in a virtual one (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$game" "$@"
fi
echo "play.sh: no display found and xvfb-run is not installed; running headless."
exec "$game" --headless "$@"
