#!/usr/bin/env bash
# Builds the Windows side on Debian: installs the packages it needs, builds
# static Qt and libarchive for MinGW once into a cache outside the clone
# (third-party.sh; about 15 minutes the first time), then the toolchain's
# probe in build-windows-probe/.
#
# Paths others rely on: the program is build-windows/quvex-skins.exe, the
# prefix helper tools/windows/wine-prefix.sh (see tools/windows/README.md).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/windows/deps.sh
prefix=$(bash tools/windows/third-party.sh)
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/toolchain.cmake" -DQS_WIN_PREFIX="$prefix"
    -DCMAKE_BUILD_TYPE=Release)
jobs=${QS_WIN_BUILD_JOBS:-$(nproc)}

probe=${QS_WIN_PROBE_BUILD:-build-windows-probe}
cmake -S tests/windows/probe -B "$probe" "${cross[@]}" >/dev/null
cmake --build "$probe" -j "$jobs"
