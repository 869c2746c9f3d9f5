#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root), then configures and builds
# into the directory given as $1 (default: build). Extra arguments go to CMake.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-build}"
shift || true

packages=(cmake g++ make ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
          libgtest-dev libgmock-dev libbenchmark-dev librecast-dev libtweeny-dev libbullet-dev
          libsdl2-dev libgl-dev libgl1-mesa-dri libepoxy-dev libstb-dev fonts-dejavu-core xvfb xauth
          clang libclang-rt-14-dev xz-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "bootstrap: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "bootstrap: these packages are missing: ${missing[*]}" >&2
    echo "bootstrap: install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cd "$here"
jobs="$(nproc)"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
fi
cmake --build "$build_dir" -j "$jobs"
