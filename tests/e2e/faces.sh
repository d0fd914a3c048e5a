#!/usr/bin/env bash
# The faces of a skins folder in the directory list, as a user sees them.
# The skins folder on D: holds amber, grass and sky, each with a face of one
# solid colour and the simulator's face size (so no mark), and plain, with
# no face. At start the list shows the skins folder: each skin's row shows
# its face's colour and no other; plain's row keeps a folder icon. Then
# amber's face is rewritten in place, same size, same second, another
# colour (what an apply or an undo leaves); opening amber and going back
# shows the new colour.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

readonly FACE=ti59-6.bmp
declare -A COLOUR=([amber]=E0A020 [grass]=30B040 [sky]=2060D0)
readonly NEW_AMBER=C02080
# Every colour a face has in the run, old and new.
readonly ALL_COLOURS=(E0A020 30B040 2060D0 "$NEW_AMBER")

add_drive c
add_drive d
sim=$(drive d)/Calc/quvex
bmps=$sim/bmps
skins=$sim/skins
put_bitmaps "$bmps"
put_program "$skins"
face_size=$(identify -format '%wx%h' "$bmps/$FACE")

# solid_face <file> <RRGGBB>: a 24-bit bitmap of the simulator's face size.
solid_face() {
    convert -size "$face_size" "xc:#$2" -type truecolor "BMP3:$1.part"
    mv -f "$1.part" "$1"
}

for skin in "${!COLOUR[@]}"; do
    mkdir "$skins/$skin"
    solid_face "$skins/$skin/$FACE" "${COLOUR[$skin]}"
done
mkdir "$skins/plain"
printf 'no face here\r\n' >"$skins/plain/readme.txt"

# Subfolders of the skins folder in the list's order (upper-cased names).
mapfile -t ORDER < <(find "$skins" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' |
    awk '{ print toupper($0) "\t" $0 }' | LC_ALL=C sort | cut -f2)

# row_of <name>: "top height" of the subfolder's row in shot rows, below
# the highlighted open folder.
row_of() {
    local at row i
    row=$(dir_highlight rows)
    [[ -n $row ]] || return 1
    for i in "${!ORDER[@]}"; do [[ ${ORDER[$i]} == "$1" ]] && at=$i; done
    local top=${row% *} height=${row#* }
    top=$((top + height * (at + 1)))
    ((top + height <= DIR_LIST_BOTTOM)) || fail "$1's row is not in view of the list"
    printf '%s %s\n' "$top" "$height"
}

# count_in_row <name> <RRGGBB>: pixels of that colour in the subfolder's row.
count_in_row() {
    local row width=${DIR_LIST_AREA%%x*} left=${DIR_LIST_AREA#*+}
    left=${left%+*}
    row=$(row_of "$1") || return 1
    convert "$E2E_SHOTS/rows.png" -crop "${width}x${row#* }+$left+${row% *}" +repage \
        -depth 8 txt:- | grep -c " #$2 " || true
}

# shows <name> <RRGGBB>: the row holds a face's worth of that colour (the
# face fitted into 16 x 16 is 8 x 16) and no other face's colour.
shows() {
    local name=$1 want=$2 other n
    n=$(count_in_row "$name" "$want") || return 1
    ((n >= 100)) || return 1
    for other in "${ALL_COLOURS[@]}"; do
        [[ $other == "$want" ]] && continue
        n=$(count_in_row "$name" "$other") || return 1
        ((n == 0)) || return 1
    done
}

all_faces_shown() {
    shot rows || return 1
    local skin
    for skin in "${!COLOUR[@]}"; do shows "$skin" "${COLOUR[$skin]}" || return 1; done
}

# plain's row: no face's colour, and a folder icon where the faces are drawn
# (dark pixels left of the names, which start past the icon).
plain_keeps_folder() {
    local colour n row left=${DIR_LIST_AREA#*+}
    left=${left%+*}
    for colour in "${ALL_COLOURS[@]}"; do
        n=$(count_in_row plain "$colour")
        ((n == 0)) || fail "plain, without a face, shows #$colour ($n pixels, shots/rows.png)"
    done
    row=$(row_of plain)
    # The icon's column: where amber's face colour lies in its row.
    local span
    local amber_top
    amber_top=$(row_of amber | cut -d' ' -f1)
    span=$(convert "$E2E_SHOTS/rows.png" -crop "${DIR_LIST_AREA%%x*}x${row#* }+$left+$amber_top" +repage -depth 8 txt:- | awk -v c=" #${COLOUR[amber]} " 'index($0, c) {
            split($1, xy, /[,:]/); if (min == "" || xy[1] < min) min = xy[1]; if (xy[1] > max) max = xy[1] }
        END { print min, max }')
    local lo=${span% *} hi=${span#* }
    [[ -n $lo ]] || fail "amber's face is not in its row"
    n=$(convert "$E2E_SHOTS/rows.png" -crop "$((hi - lo + 1))x${row#* }+$((left + lo))+${row% *}" +repage \
        -colorspace gray -depth 8 txt:- | awk 'NR > 1 { split($2, v, /[(),]/); if (v[2] + 0 < 200) n++ } END { print n + 0 }')
    ((n >= 10)) || fail "plain's row has no folder icon where faces are drawn ($n dark pixels, shots/rows.png)"
    say "plain keeps its folder icon ($n dark pixels, no face colour)"
}

start_app "$(drive c)" "$skins/quvex-skins"
wait_until 15 "each skin's face in its row (shots/rows.png)" all_faces_shown
say "faces shown: $(for s in "${!COLOUR[@]}"; do printf '%s=#%s ' "$s" "${COLOUR[$s]}"; done)"
plain_keeps_folder

# The same file, same size, same second: only the nanoseconds and the
# pixels tell it from the old one.
old=$(stat -c '%Y %y' "$skins/amber/$FACE")
solid_face "$E2E_TMP/new-face.bmp" "$NEW_AMBER"
cmp -s <(stat -c %s "$E2E_TMP/new-face.bmp") <(stat -c %s "$skins/amber/$FACE") ||
    fail "the new face's size differs from the old one's"
cat "$E2E_TMP/new-face.bmp" >"$skins/amber/$FACE"
sec=${old%% *} nsec=$(sed -E 's/.*\.([0-9]+) .*/\1/' <<<"$old")
touch -d "@$sec.$(printf '%09d' $(((10#$nsec + 1) % 1000000000)))" "$skins/amber/$FACE"
[[ $(stat -c %Y "$skins/amber/$FACE") == "$sec" ]] || fail "the replaced face left its second"
[[ $(stat -c '%Y %y' "$skins/amber/$FACE") != "$old" ]] || fail "the replaced face kept its time"

# Open amber, then back up to the skins folder, from the keyboard.
# shellcheck disable=SC2046 # one key per word
press Tab $(downs_to "$skins" amber) Return
wait_until 10 "OK to be enabled by opening amber" ok_enabled
press Up Return
wait_until 10 "OK to be disabled back in the skins folder" ok_disabled
# Focus on to the next control: the list's highlight is then one colour
# again, as dir_highlight looks for.
press Tab
COLOUR[amber]=$NEW_AMBER
wait_until 15 "amber's new face (#$NEW_AMBER) and the others' (shots/rows.png)" all_faces_shown
say "amber shows its new face"
plain_keeps_folder

e2e_pass
