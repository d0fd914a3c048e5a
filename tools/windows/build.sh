#!/usr/bin/env bash
# Builds the Windows program on Debian: installs the packages it needs, builds
# static Qt and libarchive for MinGW once into a cache outside the clone
# (third-party.sh; about 10 minutes on 8 cores the first time), the
# toolchain's probe in build-windows-probe/, artgen for this machine in
# build-windows-host/, then the program and its tests in build-windows/.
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

# The pictures and the pack are drawn by artgen, built for this machine.
host=${QS_WIN_HOST_BUILD:-build-windows-host}
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_TESTS=OFF >/dev/null
cmake --build "$host" -j "$jobs" --target qs_artgen

out=${QS_WIN_BUILD:-build-windows}
cmake -S . -B "$out" "${cross[@]}" -DQS_WERROR=ON -DQS_HOST_ARTGEN="$PWD/$host/tools/qs_artgen" \
    >/dev/null
cmake --build "$out" -j "$jobs"
# The stable path of the program, for the installer and the README.
cp "$out/app/quvex-skins.exe" "$out/quvex-skins.exe"
echo "built $out/quvex-skins.exe ($(du -h "$out/quvex-skins.exe" | cut -f1))"
bash tools/windows/setup/make-setup.sh "$out/quvex-skins.exe" "$out/resources/skins.zip" "$out/resources/pictures/icon.ico" "$out/quvex-skins-setup.exe"
