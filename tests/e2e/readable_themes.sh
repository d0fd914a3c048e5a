#!/usr/bin/env bash
# Under a desktop style (variant: Adwaita-Dark, Adwaita-HighContrastInverse
# from adwaita-qt6, or Qt's own Fusion) every text reads on its background, as
# measured on the screenshot: folder names, the drive, the button captions and
# the About panel's labels at 4.5:1 or more; the panel's two red texts keep the
# window's own red and are held to 3:1. The mark of a focused picture reads at
# 3:1 or more against white.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
e2e_init "$@"
[[ -n $E2E_VARIANT ]] || fail "no style given"

add_drive c
add_drive d
# The chooser at D:\, which holds a skin's bitmaps (OK is enabled) and two
# folders with names long enough to fill the list's width.
put_program "$(drive d)" -
cp "$(built_skin blue)"/*.bmp "$(drive d)/"
mkdir "$(drive d)/Folder names on any theme" "$(drive d)/Second folder with a long name"

export QT_STYLE_OVERRIDE=$E2E_VARIANT
start_app "$(drive c)" "$(drive d)/quvex-skins"
wait_until 10 "OK to be enabled" ok_enabled
shot start
[[ -z ${QS_SAVE_SHOT:-} ]] || cp "$E2E_SHOTS/start.png" "$QS_SAVE_SHOT"

# The style really is in effect: Adwaita's dark styles paint dark buttons.
face=$(text_colours start "$OK_CAPTION_AREA")
face=${face% *}
dark=$(awk "$LUMINANCE_AWK"' BEGIN { print (lum("'"$face"'") < 0.2) ? "yes" : "no" }')
[[ $E2E_VARIANT == Adwaita-* ]] && want=yes || want=no
[[ $dark == "$want" ]] || fail "OK's face #$face under $E2E_VARIANT: dark=$dark, expected $want"

row=$(dir_highlight start)
[[ -n $row ]] || fail "no highlighted folder in the directory list (shots/start.png)"
top=${row% *} height=${row#* }
expect_readable "the open folder D:\\" start "36x$height+50+$top" 4.5
expect_readable "the first subfolder" start "116x$height+66+$((top + height))" 4.5
expect_readable "the second subfolder" start "116x$height+66+$((top + 2 * height))" 4.5
expect_readable "the drive" start 80x17+50+25 4.5
expect_readable "OK" start "$OK_CAPTION_AREA" 4.5
expect_readable "Exit" start 40x20+222+118 4.5

# The focus mark: the pixels that change on the question mark when Tab
# brings the focus to it from Exit.
press Tab Tab Tab
shot exit-focused
press Tab
shot about-focused
mark=$(focus_mark_contrast exit-focused about-focused 20x20+231+162)
[[ $mark != none ]] || fail "no focus mark on the question mark (shots/about-focused.png)"
say "focus mark: at least ${mark% *}:1 against white over ${mark#* } pixels"
awk -v r="${mark% *}" 'BEGIN { exit !(r >= 3) }' || fail "the focus mark reads at ${mark% *}:1 against white"

click "$QUESTION_MARK_X" "$QUESTION_MARK_Y"
wait_until 10 "the About panel" pixel_is about "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
expect_readable "About..." about 53x16+9+12 4.5
expect_readable "Version 2" about 128x22+276+59 4.5
expect_readable "the authors line" about 233x20+148+124 4.5
expect_readable "the red heading" about 181x29+95+53 3
expect_readable "the red credit line" about 296x17+80+175 3
press alt+e
expect_exit_status 0
e2e_pass
