#!/usr/bin/env bash
# Times the headless game from its start to its first frame (the start-up scene on its way to the
# lobby): min and median of several runs.
#   scripts/startup-time.sh [EXECUTABLE] [RUNS]   (default build/release/tzorvanimelka, 15 runs)
set -euo pipefail
exe=${1:-build/release/tzorvanimelka}
runs=${2:-15}
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$exe" --headless --frames 1 --settings "$settings" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { printf '%d.%01d' $(($1 / 1000)) $((($1 % 1000) / 100)); }
echo "headless start-up to the first frame: min $(ms "${sorted[0]}") ms, median $(ms "${sorted[$((runs / 2))]}") ms ($runs runs)"
