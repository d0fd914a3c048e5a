#!/usr/bin/env bash
# Names beyond ASCII: the simulator lives in D:\Калькулятор ü\quvex, its
# bitmap folder "Bitmaps ü" (so named in skins.ini) holds a bitmap named so,
# and the skins are named in Latin-1 letters, Cyrillic, CJK and beyond. Two of them are applied, one start each;
# the bitmap and look folders hold every name and byte as they must.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
sim="$(drive d)/Калькулятор ü/quvex"
bmps="$sim/Bitmaps ü"
put_bitmaps "$bmps"
# skins.ini without a byte-order mark is Windows-1252, as the simulator reads it.
put_program "$sim/skins" $'[Directories]\r\nquvex=Bitmaps \xfc\r\nskins=skins\r\n'
put_named_skins "$bmps" "$sim/skins"

start_app "$(drive c)" "$sim/skins/quvex-skins"
apply_named "$bmps" "$sim/skins" "Тёмный"
start_app "$(drive c)" "$sim/skins/quvex-skins"
apply_named "$bmps" "$sim/skins" "Clef 𝄞"
e2e_pass
