#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a bounded time each, then the debug build and the
# sanitizer build with their test suites.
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
