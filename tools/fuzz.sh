#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (QS_FUZZ=ON) and runs each for a
# bounded time on a fresh copy of the seeds fuzz_make_seeds writes, after
# replaying the inputs kept in fuzz/regressions/<target>/. Fails when a
# target finds a crash, leak, timeout or property violation, and prints
# where the input that did it was saved.
#   QS_FUZZ_SECONDS  seconds per target (30)
#   QS_FUZZ_BUILD    build folder (build-fuzz)
# Needs clang and libclang-rt-14-dev (tools/install-deps.sh installs them).
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
src=$PWD
build=${QS_FUZZ_BUILD:-$src/build-fuzz}
seconds=${QS_FUZZ_SECONDS:-30}
targets=(profile winpath archive bitmap)

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQS_FUZZ=ON -DQS_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_make_seeds "${targets[@]/#/fuzz_}"

work=$(mktemp -d "${TMPDIR:-/tmp}/qs-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/fuzz/fuzz_make_seeds" "$work/seeds"
artifacts=$build/fuzz/artifacts
mkdir -p "$artifacts" "$work/tmp"

# The targets' temp folders live in $work, so even a crashed run leaves
# nothing behind. Our own settings win over whatever the caller exported:
# leak detection must be on for libFuzzer to report leaks.
run() {
    env TMPDIR="$work/tmp" ASAN_OPTIONS=detect_leaks=1:handle_abort=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}

report_failure() {  # target, log
    echo "FAIL: fuzz_$1 (log: $2)" >&2
    tail -n 40 "$2" >&2
    grep -ho "written to .*" "$2" | sed "s/^written to /input saved: /" >&2 || true
    grep -h "^Running: " "$2" | tail -n 1 | sed "s/^Running: /failing regression input: /" >&2 || true
    echo "replay: $build/fuzz/fuzz_$1 <input>" >&2
}

failed=()
for t in "${targets[@]}"; do
    bin=$build/fuzz/fuzz_$t
    log=$build/fuzz/fuzz_$t.log
    flags=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$artifacts/$t-"
        -print_final_stats=1)

    regressions=("$src/fuzz/regressions/$t"/*)
    if ((${#regressions[@]})) && ! run "$bin" "${flags[@]}" "${regressions[@]}" >"$log" 2>&1; then
        report_failure "$t" "$log"
        failed+=("$t")
        continue
    fi

    corpus=$work/corpus/$t
    mkdir -p "$corpus"
    cp "$work/seeds/$t"/* "$corpus/"
    if run "$bin" "${flags[@]}" -max_total_time="$seconds" "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        cov=$(grep -o 'DONE *cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, ${#regressions[@]} regression inputs, coverage $cov: ok"
    else
        report_failure "$t" "$log"
        failed+=("$t")
    fi
done

if ((${#failed[@]})); then
    echo "fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing passed"
