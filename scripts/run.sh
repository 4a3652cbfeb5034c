#!/usr/bin/env bash
# Builds the game and runs it headless with the scripted player. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tzorvanimelka tz_resources
exec build/release/tzorvanimelka --headless --autoplay "$@"
