#!/usr/bin/env bash
# Builds a Release tree, runs every benchmark and prints one table of ratios
# against references measured in the same run; the table also replaces the
# one in README.md. It is a report, not a test:
# it ends with status 0 even when a ratio is over its target, and non-zero
# only when the build fails or a benchmark could not measure at all.
#
#   bench/run.sh
#
# Environment:
#   QS_BENCH_BUILD   build folder (default: build-bench in the repository)
#   QS_BENCH_JOBS    parallel build jobs (default: 2)
#   QS_BENCH_STARTUP_RUNS, QS_BENCH_FOLDER_RUNS, QS_BENCH_APPLY_RUNS,
#   QS_BENCH_UNPACK_RUNS, QS_BENCH_WHOLE_RUNS, QS_BENCH_FACES_RUNS
#                          runs of each side (defaults 15, 11, 9, 9, 9, 11)
#   TMPDIR           where the benchmarks make their folders (default /tmp)
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly REPO
readonly BUILD=${QS_BENCH_BUILD:-$REPO/build-bench}
readonly JOBS=${QS_BENCH_JOBS:-2}

say() { printf 'bench: %s\n' "$*"; }

WORK=
XVFB_PID=
cleanup() {
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT

build() {
    say "building Release in $BUILD"
    cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_BENCH=ON \
        -DQS_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --parallel "$JOBS" --target qs_bench
    # The build's writes would still be going to disk during the first runs.
    sync
}

# Our own X server for the start-up benchmark: no window manager, nothing
# else drawing, the same for both programs.
start_xvfb() {
    local number=$WORK/display tries
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$number" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for ((tries = 0; tries < 100; tries++)); do
        [[ -s $number ]] && break
        sleep 0.1
    done
    [[ -s $number ]] || {
        say "Xvfb did not start"
        return 1
    }
    DISPLAY=":$(tr -d '[:space:]' <"$number")"
    export DISPLAY
}

FAILED=()
# Runs one benchmark, keeping its output in the log.
run() {
    local name=$1
    shift
    say "running $name"
    if ! "$@" 2>&1 | tee -a "$WORK/log"; then
        FAILED+=("$name")
    fi
}

table() {
    printf '\n| benchmark | ours | reference | ratio | target | result |\n'
    printf '|---|---:|---:|---:|---:|---|\n'
    local name ours ref unit ratio target verdict
    while IFS='|' read -r name ours ref unit ratio target; do
        if awk -v t="$target" 'BEGIN { exit !(t <= 0) }'; then
            verdict=info
            target=-
        elif awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r <= t) }'; then
            verdict=PASS
            target="<= $target"
        else
            verdict=OVER
            target="<= $target"
        fi
        printf '| %s | %s %s | %s %s | %s | %s | %s |\n' "$name" "$ours" "$unit" "$ref" "$unit" \
            "$ratio" "$target" "$verdict"
    done < <(sed -n 's/^@row //p' "$WORK/log")
    local f
    for f in "${FAILED[@]}"; do
        printf '| %s | - | - | - | - | FAILED |\n' "$f"
    done
    printf '\n%s, %s cores, %s\n' "$(date +%F)" "$(nproc)" "$(uname -srm)"
}

# The README's table is this run's: it replaces what stands between the
# two marker lines there.
write_readme() {
    local readme=$REPO/README.md
    grep -q '^<!-- bench-table' "$readme" || return 0
    awk -v table="$WORK/table.md" '
        /^<!-- end of bench-table -->/ { skip = 0 }
        !skip { print }
        /^<!-- bench-table/ {
            started = 0
            while ((getline line < table) > 0) {
                if (line != "") started = 1
                if (started) print line
            }
            skip = 1
        }
    ' "$readme" >"$WORK/README.md"
    cat "$WORK/README.md" >"$readme"
    say "table written to README.md"
}

main() {
    build
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qs-bench-run-XXXXXX")
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        # Qt wants one, and says so on every start without it.
        mkdir -m 700 "$WORK/runtime"
        export XDG_RUNTIME_DIR=$WORK/runtime
    fi
    local bin=$BUILD/bench
    if start_xvfb; then
        run startup "$bin/bench_startup" --app "$BUILD/app/quvex-skins" \
            --bare "$bin/bench_bare_window" --stock "$bin/bench_stock_window" \
            --skins "$BUILD/resources/skins"
        # On a FAT stick too where this machine can mount one (root, fusefat).
        local fat=()
        if ((EUID == 0)) && command -v fusefat >/dev/null && [[ -e /dev/fuse ]]; then fat=(--fat); fi
        run whole-program "$bin/bench_whole" --app "$BUILD/app/quvex-skins" "${fat[@]}"
    else
        FAILED+=(startup whole-program)
    fi
    run big-folder env QT_QPA_PLATFORM=offscreen "$bin/bench_big_folder"
    run skin-faces env QT_QPA_PLATFORM=offscreen "$bin/bench_skin_faces"
    run apply "$bin/bench_apply"
    run unpack "$bin/bench_unpack" --like "$BUILD/resources/skins.zip"
    run add-archive "$bin/bench_add_archive"
    run translations "$bin/bench_translations"
    # The Windows program under Wine (its own build and X server).
    run windows bash "$REPO/bench/windows.sh" "$bin/bench_wine_startup"
    table | tee "$WORK/table.md"
    write_readme
    if grep -q '^@row .*' "$WORK/log" && ((${#FAILED[@]} == 0)); then
        say "done (OVER marks a ratio above its target; see bench/README.md)"
        return 0
    fi
    say "some benchmarks could not measure: ${FAILED[*]}"
    return 1
}

main "$@"
