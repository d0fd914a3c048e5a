#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests under Wine need;
# only what is missing.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 qt6-base-dev qt6-base-dev-tools cmake ninja-build perl python3 dpkg-dev
    xz-utils xvfb xauth xdotool x11-utils imagemagick
    # Wine's own fonts and Arial's metrics, which Wine recommends, and the
    # fonts the widget tests under Wine measure in (tests/CMakeLists.txt).
    fonts-wine fonts-liberation fonts-dejavu-core
    # The host build of tools/artgen, which draws the pictures and the pack.
    build-essential libarchive-dev pkg-config)
bash "$(dirname "$0")/../install-deps.sh" "${packages[@]}"
