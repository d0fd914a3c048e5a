#!/usr/bin/env bash
# make-setup.sh PROGRAM PACK ICON OUT: builds the setup OUT from the Windows
# program, the skin pack and the program's icon, with makensis (Debian's
# nsis, installed when missing).
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 quvex-skins.exe skins.zip icon.ico out-setup.exe" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
for f in "$1" "$2" "$3"; do [ -f "$f" ] || { echo "make-setup: no file $f" >&2; exit 1; }; done

if ! command -v makensis >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nsis
fi

abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
out=$(abs "$4")
sha=$(sha256sum "$2" | cut -d' ' -f1)
makensis -V2 -NOCD -INPUTCHARSET UTF8 \
    "-DPROGRAM=$(abs "$1")" "-DPACK=$(abs "$2")" "-DPACK_SHA256=$sha" "-DICON=$(abs "$3")" \
    "-DLICENSE=$root/LICENSE" "-DNOTICES=$root/THIRD-PARTY-NOTICES.txt" "-DOUTFILE=$out" \
    "-X!addincludedir $here" "$here/quvex-skins.nsi"
echo "$out"
