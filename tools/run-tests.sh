#!/usr/bin/env bash
# Installs what the build and the tests need, builds with the sanitizers and
# runs every test. Safe to run again: only missing packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build=${QS_TEST_BUILD:-build-tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQS_SANITIZE=ON -DQS_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# Bounded fuzzing of the parsers of outside input; a finding fails the run.
bash tools/fuzz.sh

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j 2

# The Windows program: cross-built with MinGW and tested under Wine. The
# first run builds static Qt and libarchive into a cache (tools/windows/).
bash tools/windows/test.sh
