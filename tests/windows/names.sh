#!/usr/bin/env bash
# Names beyond ASCII on Windows, where the program's UTF-8 must reach the
# system as UTF-16, never through the ANSI code page: the simulator lives in
# C:\Калькулятор ü\quvex and the program is started from there; its bitmap
# folder "Bitmaps ü" (so named in skins.ini) holds a bitmap named so, and the
# skins are named in Latin-1 letters, Cyrillic, CJK and beyond. Two of them
# are applied, one start each; the bitmap and look folders hold every name
# and byte as they must.
#   names.sh <quvex-skins.exe> <resources dir>; QS_WINEPREFIX: the run's prefix
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world

sim="$C/Калькулятор ü/quvex"
bmps="$sim/Bitmaps ü"
put_bitmaps "$bmps"
put_windows_program "$sim/skins"
# Without a byte-order mark skins.ini is read in the ANSI code page (1252
# here), as the simulator reads it.
printf '[Directories]\r\nquvex=Bitmaps \xfc\r\nskins=skins\r\n' >"$sim/skins/skins.ini"
put_named_skins "$bmps" "$sim/skins"

start_app "$sim" "$sim/skins/quvex-skins.exe"
apply_named "$bmps" "$sim/skins" "Тёмный"
start_app "$sim" "$sim/skins/quvex-skins.exe"
apply_named "$bmps" "$sim/skins" "Clef 𝄞"
e2e_pass
