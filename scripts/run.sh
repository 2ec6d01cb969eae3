#!/usr/bin/env bash
# Builds the player and starts it; arguments go to mvplayer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${MYRAVIA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target mvplayer
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run the player on a virtual screen:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x800x24' $build/apps/mvplayer/mvplayer $*" >&2
  exit 1
fi
exec "$build/apps/mvplayer/mvplayer" "$@"
