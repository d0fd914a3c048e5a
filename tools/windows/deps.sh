#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests under Wine need;
# only what is missing.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 qt6-base-dev qt6-base-dev-tools cmake ninja-build perl python3 dpkg-dev
    xz-utils xvfb xauth xdotool x11-utils imagemagick
    # The host build of tools/artgen, which draws the pictures and the pack.
    build-essential libarchive-dev pkg-config)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
