#!/usr/bin/env bash
# Builds the game and the local HTTPS back end, starts the back end on 127.0.0.1 with a certificate
# made for this run, and plays the game in a window against it: sign-in, cloud save, mail and purchases
# reach it. The back end keeps everything in memory and stops with the game. Extra arguments go to the
# game, for example --autoplay or --settings DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tzorvanimelka tz_resources tz_local_backend
log=$(mktemp)
build/release/tests/tz_local_backend >"$log" &
backend=$!
trap 'kill "$backend" 2>/dev/null; wait "$backend" 2>/dev/null; rm -f "$log"' EXIT
# The back end prints its address and its authority's file once it serves.
for _ in $(seq 100); do
  grep -q '^ca-file: ' "$log" && break
  kill -0 "$backend" 2>/dev/null || { echo "the local back end did not start" >&2; exit 1; }
  sleep 0.1
done
address=$(sed -n 's/^backend: //p' "$log")
ca=$(sed -n 's/^ca-file: //p' "$log")
[ -n "$address" ] && [ -n "$ca" ] || { echo "the local back end did not start" >&2; exit 1; }
echo "local back end at $address"
# The game's public-address look-up goes to the local back end as well.
TZ_PUBLICADDRESSSERVICE="${address%/api}/ip" build/release/tzorvanimelka --window --backend "$address" \
  --ca-file "$ca" "$@"
