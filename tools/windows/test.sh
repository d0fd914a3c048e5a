#!/usr/bin/env bash
# The Windows lane of the test command: builds the Windows side
# (build.sh), makes one private Wine prefix for the run and runs every test
# under Wine and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/windows/build.sh
run=${QS_WIN_TEST_RUN:-build-windows-run}
rm -rf "$run"
mkdir -p "$run"
started=$SECONDS
bash tools/windows/wine-prefix.sh "$PWD/$run/prefix"
echo "Wine prefix made in $((SECONDS - started)) s"
export QS_WINEPREFIX=$PWD/$run/prefix
bash tests/windows/probe.sh "${QS_WIN_PROBE_BUILD:-build-windows-probe}/probe.exe"
# One wineserver for the prefix all the run's tests share, its own services
# started first with no output of ours: a service started by a test would
# hold that test's output open, and CTest would wait for it.
export WINEPREFIX=$QS_WINEPREFIX
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p
(. tools/windows/wine-prefix.sh && qs_wine_env "$WINEPREFIX" && wine cmd /c exit) \
    </dev/null >/dev/null 2>&1
# Every test shares the one wineserver: half the cores, at least one and at
# most three at once (QS_WIN_TEST_JOBS to choose).
jobs=${QS_WIN_TEST_JOBS:-$(($(nproc) / 2))}
((jobs < 1)) && jobs=1
((jobs > 3)) && jobs=3
ctest --test-dir "${QS_WIN_BUILD:-build-windows}" --output-on-failure -j "$jobs"
