#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a bounded time each, then the debug build and the
# sanitizer build with their test suites, then the optimised game with the scripted player.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
echo "== fuzz =="
bash scripts/fuzz.sh "${TZ_FUZZ_SECONDS:-30}"
for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done
# The main job's optimised build: the optimiser warns where the debug build does not.
echo "== release =="
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target tzorvanimelka tz_resources
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
build/release/tzorvanimelka --headless --autoplay --settings "$settings" >/dev/null
echo "the scripted player finished in the release build"
