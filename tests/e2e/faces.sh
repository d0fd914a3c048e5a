#!/usr/bin/env bash
# The faces of a skins folder in the directory list, as a user sees them.
# The skins folder on D: holds amber, grass and sky, each with a face of one
# solid colour and the simulator's face size (so no mark), and plain, with
# no face. At start the list shows the skins folder: each skin's row shows
# its face's colour and no other; plain's row keeps a folder icon. Then
# amber's face is rewritten in place, same size, same second, another
# colour (what an apply or an undo leaves); opening amber and going back
# shows the new colour. Variant scale-2: the same under QT_SCALE_FACTOR=2,
# each face drawn at the screen's pixels and each row as high as at scale 1;
# a style name (Adwaita-Dark): the same under that desktop style.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

scale=()
case ${E2E_VARIANT:-} in
    "") ;;
    scale-2) scale=(2) ;;
    *) export QT_STYLE_OVERRIDE=$E2E_VARIANT ;;
esac
E2E_SCALE=${scale[0]:-1}
# The list in the shot's pixels.
LIST_AREA=$(scaled_area "$DIR_LIST_AREA")
readonly LIST_AREA LIST_BOTTOM=$((DIR_LIST_BOTTOM * E2E_SCALE))

readonly FACE=ti59-6.bmp
declare -A COLOUR=([amber]=E0A020 [grass]=30B040 [sky]=2060D0)
readonly NEW_AMBER=C02080
# Every colour a face has in the run, old and new.
readonly ALL_COLOURS=(E0A020 30B040 2060D0 "$NEW_AMBER")

add_drive c
add_drive d
sim=$(drive d)/Calc/quvex
if [[ -n ${QT_STYLE_OVERRIDE:-} ]]; then
    # A desktop style's rows are taller (24 pixels in Adwaita): a shorter
    # path (still holding "quvex") and a skin fewer keep every row in view.
    sim=$(drive d)/quvex
    unset 'COLOUR[sky]'
fi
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
    ((top + height <= LIST_BOTTOM)) || fail "$1's row is not in view of the list"
    printf '%s %s\n' "$top" "$height"
}

# count_in_row <name> <RRGGBB>: pixels of that colour in the subfolder's row.
count_in_row() {
    local row width=${LIST_AREA%%x*} left=${LIST_AREA#*+}
    left=${left%+*}
    row=$(row_of "$1") || return 1
    convert "$E2E_SHOTS/rows.png" -crop "${width}x${row#* }+$left+${row% *}" +repage \
        -depth 8 txt:- | grep -c " #$2 " || true
}

# shows <name> <RRGGBB>: the row holds a face's worth of that colour and no
# other face's colour. The face fitted into 16 x 16 is 8 x 16, at scale 2
# 16 x 32 of the screen's pixels: all but a pixel's edge of that must be the
# face's very colour, which a face drawn at scale 1 and enlarged is not.
FACE_PIXELS=$(((8 * E2E_SCALE - 1) * (16 * E2E_SCALE - 1)))
shows() {
    local name=$1 want=$2 other n
    n=$(count_in_row "$name" "$want") || return 1
    ((n >= FACE_PIXELS)) || return 1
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
    local colour n row left=${LIST_AREA#*+}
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
    span=$(convert "$E2E_SHOTS/rows.png" -crop "${LIST_AREA%%x*}x${row#* }+$left+$amber_top" +repage -depth 8 txt:- | awk -v c=" #${COLOUR[amber]} " 'index($0, c) {
            split($1, xy, /[,:]/); if (min == "" || xy[1] < min) min = xy[1]; if (xy[1] > max) max = xy[1] }
        END { print min, max }')
    local lo=${span% *} hi=${span#* }
    [[ -n $lo ]] || fail "amber's face is not in its row"
    n=$(convert "$E2E_SHOTS/rows.png" -crop "$((hi - lo + 1))x${row#* }+$((left + lo))+${row% *}" +repage \
        -colorspace gray -depth 8 txt:- | awk 'NR > 1 { split($2, v, /[(),]/); if (v[2] + 0 < 200) n++ } END { print n + 0 }')
    ((n >= 10 * E2E_SCALE * E2E_SCALE)) || fail "plain's row has no folder icon where faces are drawn ($n dark pixels, shots/rows.png)"
    say "plain keeps its folder icon ($n dark pixels, no face colour)"
}

# OK as it looks disabled (the skins folder holds no bitmap), in any style:
# a dark one draws a disabled caption lighter than black.
ok_caption_now() { shot ok-now && crop ok-now "$(scaled_area "$OK_CAPTION_AREA")" ok-now; }
ok_as_at_start() { ok_caption_now && same_picture ok-now ok-off; }
ok_changed() { ok_caption_now && ! same_picture ok-now ok-off; }

start_app "$(drive c)" "$skins/quvex-skins" "${scale[@]}"
crop start "$(scaled_area "$OK_CAPTION_AREA")" ok-off
wait_until 15 "each skin's face in its row (shots/rows.png)" all_faces_shown
# A row with faces in the list is as high as without: 18 to 20 pixels at
# scale 1, 24 in Adwaita.
most=20
[[ -z ${QT_STYLE_OVERRIDE:-} ]] || most=24
most=$((most * E2E_SCALE))
height=$(row_of amber | cut -d' ' -f2)
((height <= most)) || fail "a row is $height pixels high at scale $E2E_SCALE, over $most (shots/rows.png)"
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
wait_until 10 "OK to be enabled by opening amber" ok_changed
press Up Return
wait_until 10 "OK to be disabled back in the skins folder" ok_as_at_start
# Focus on to the next control: the list's highlight is then one colour
# again, as dir_highlight looks for.
press Tab
COLOUR[amber]=$NEW_AMBER
wait_until 15 "amber's new face (#$NEW_AMBER) and the others' (shots/rows.png)" all_faces_shown
say "amber shows its new face"
plain_keeps_folder

e2e_pass
