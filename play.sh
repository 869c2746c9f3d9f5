#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/bootstrap.sh" build
echo "play.sh: the window is not built yet; running the Gameplay scene headless."
exec "$here/build/skyline" --headless --frames 600 "$@"
