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
