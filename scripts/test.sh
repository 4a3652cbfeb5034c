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
# The main job's optimised build: the optimiser warns where the debug build does not. The same game built
# with clang must play the same battles: the scripted player's battle results (hashes included) of both
# builds are compared.
echo "== release =="
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target tzorvanimelka tz_resources
echo "== release-clang =="
cmake --preset release-clang >/dev/null
cmake --build --preset release-clang -j "$jobs" --target tzorvanimelka tz_resources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for build in release release-clang; do
  mkdir "$work/$build"
  build/$build/tzorvanimelka --headless --autoplay --settings "$work/$build" >"$work/$build.log"
  grep '^battle result:' "$work/$build.log" >"$work/$build.results" || true
done
echo "the scripted player finished in both optimised builds"
if [[ ! -s "$work/release.results" ]]; then
  echo "the scripted player printed no battle results" >&2
  exit 1
fi
if ! diff -u "$work/release.results" "$work/release-clang.results"; then
  echo "the g++ and the clang builds played different battles" >&2
  exit 1
fi
echo "both builds played the same $(wc -l <"$work/release.results") battles"
