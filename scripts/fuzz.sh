#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in their own build folder and runs each for a bounded time, starting from its seed corpus in
# fuzz/corpus/<target>/ (new inputs go to the build folder; the repository's seeds stay as they are).
#
#   scripts/fuzz.sh [seconds per target (default 30)] [target ...]
#
# Exits non-zero when a target finds a crash; the input is kept as <build>/artifacts/<target>-crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
[[ $# -gt 0 ]] && shift
build="${TZ_FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="${TZ_FUZZ_JOBS:-8}"
max_len="${TZ_FUZZ_MAX_LEN:-262144}"

# UBSan's "function" check is left out: clang 14 cannot emit it for coroutines together with coverage.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTZ_FUZZ=ON -DTZ_BUILD_TESTS=OFF -DTZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tz_fuzz -j"$jobs"

if [[ $# -gt 0 ]]; then
    targets=("$@")
else
    targets=()
    for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    mkdir -p "$work"
    seeds="$root/fuzz/corpus/$target"
    [[ -d "$seeds" ]] || seeds="$work"
    echo "== $target (${seconds} s)"
    # The fuzzer's progress goes to a log of its own; a failure prints its end.
    log="$build/artifacts/$target.log"
    # Inputs as large as the deep seeds (text nested tens of thousands of levels), not libFuzzer's guess.
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -max_len="$max_len" \
        -artifact_prefix="$build/artifacts/$target-" "$work" "$seeds" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" || true
    else
        tail -n 40 "$log"
        failed+=("$target")
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found problems in: ${failed[*]}" >&2
    exit 1
fi
echo "all fuzz targets ran clean"
