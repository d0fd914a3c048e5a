#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need (or
# the packages named on the command line); only what is missing, so a ready
# machine is left alone.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libarchive-dev
    libarchive-tools libgtest-dev xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core
    clang libclang-rt-14-dev libxtst-dev
    # The drag and drop source of the end-to-end runs (tests/support/xdnd_drop.c).
    libx11-dev
    # Real file systems the end-to-end runs mount (tests/e2e/lib/mounts.sh).
    fuse3 dosfstools fusefat exfatprogs exfat-fuse ntfs-3g mount util-linux
    # A FAT file's attributes set in its image, as Windows sets them.
    mtools
    # Stops or kills the program at an exact step of an apply.
    strace)
# A screen reader's view (AT-SPI in a private D-Bus session) and dark themes.
packages+=(at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0 dbus adwaita-qt6)
# Checks the menu entry the install writes.
packages+=(desktop-file-utils)
# The catalogues: lupdate and lrelease with their CMake package, and Qt's own
# translations of its buttons and dialogs, compiled into the program.
packages+=(qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
(($#)) && packages=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
