#!/usr/bin/env bash
# Builds the game and plays it in a window on the desktop (the mouse is the finger, Escape the back key).
# Extra arguments go to the game, for example --autoplay to watch the scripted player.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tzorvanimelka tz_resources
exec build/release/tzorvanimelka --window "$@"
