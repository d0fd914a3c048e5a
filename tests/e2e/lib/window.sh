# shellcheck shell=bash disable=SC2034  # the scenarios use what lib.sh does not
# Where the chooser's controls are on screen, in window-relative logical
# pixels (their twips over 15), and the checks a user makes by looking.

# Drive1: the drive combo box.
readonly DRIVE_LIST_AREA=161x21+27+23
# Dir1: a column inside the list right of the names, and its top and bottom.
readonly DIR_LIST_X=150 DIR_LIST_TOP=55 DIR_LIST_BOTTOM=191
readonly DIR_LIST_AREA=161x136+27+55
# The caption of Command1 (OK).
readonly OK_CAPTION_AREA=40x20+222+62
# Image1: the preview.
readonly PREVIEW_AREA=100x200+333+9
# Picture1, the question mark, and Picture5, the red cross of the open panel
# (panel at left 30 twips, top 0; the cross at 6660,180 inside it).
readonly QUESTION_MARK_X=241 QUESTION_MARK_Y=172
readonly RED_CROSS_X=452 RED_CROSS_Y=18
# Only the window's white is here while the About panel is closed.
readonly BACKGROUND_X=300 BACKGROUND_Y=212
readonly WINDOW_WHITE=FFFFFF PANEL_GREY=E0E0E0

# scaled_area <W>x<H>+<X>+<Y>: the area in a shot's pixels at E2E_SCALE, the
# program's scale factor (1 unless a scenario sets it).
scaled_area() {
    awk -F'[x+]' -v s="${E2E_SCALE:-1}" '{ printf "%dx%d+%d+%d\n", $1 * s, $2 * s, $3 * s, $4 * s }' <<<"$1"
}

# OK's caption is black when it is enabled and grey when it is not.
ok_enabled() {
    shot ok
    local darkest
    darkest=$(convert "$E2E_SHOTS/ok.png" -crop "$(scaled_area "$OK_CAPTION_AREA")" +repage -colorspace gray \
        -format '%[fx:minima]' info:)
    awk -v d="$darkest" 'BEGIN { exit !(d < 0.4) }'
}

ok_disabled() { ! ok_enabled; }

# Top and height of the highlighted row of Dir1 in shot <name>, in its
# pixels: the first run of one colour other than the list's own, at least
# 10 logical pixels high.
dir_highlight() {
    local s=${E2E_SCALE:-1}
    convert "$E2E_SHOTS/$1.png" \
        -crop "1x$(((DIR_LIST_BOTTOM - DIR_LIST_TOP) * s))+$((DIR_LIST_X * s))+$((DIR_LIST_TOP * s))" \
        +repage txt:- | awk -v top="$((DIR_LIST_TOP * s))" -v least="$((10 * s))" '
        NR > 1 {
            split($1, xy, /[,:]/)
            if ($3 == colour) { run++; next }
            if (!found && run >= least && colour != "#C0C0FF") { print start + top, run; found = 1 }
            colour = $3; start = xy[2]; run = 1
        }
        END { if (!found && run >= least && colour != "#C0C0FF") print start + top, run }'
}

# Double-clicks subfolder <index> of the open folder, found on screen below
# the highlighted open folder, as a user aims at it.
double_click_subfolder() {
    shot dir-list
    local row
    row=$(dir_highlight dir-list)
    [[ -n $row ]] || fail "no highlighted folder in the directory list (shots/dir-list.png)"
    local top=${row% *} height=${row#* }
    local y=$((top + height * ($1 + 1) + height / 2))
    ((y < DIR_LIST_BOTTOM)) || fail "subfolder $1 is not in view of the directory list"
    click "$DIR_LIST_X" "$y" 2
}

# Message boxes: a second window with the caption, owned by the main one.
DIALOG_WIN=
dialog_shown() {
    local w owner
    for w in $(titled_windows); do
        [[ $w == "$APP_WIN" ]] && continue
        owner=$(xprop -id "$w" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
        ((owner == APP_WIN)) || continue
        DIALOG_WIN=$w
        return 0
    done
    return 1
}

wait_dialog() {
    wait_until 10 "a message box titled \"$E2E_TITLE\"" dialog_shown
    say "message box $DIALOG_WIN is up"
    shot "$1" "$DIALOG_WIN"
}

dialog_gone() { ! dialog_shown; }

dismiss_dialog() {
    say "Enter on the message box"
    timeout 10 xdotool windowfocus --sync "$DIALOG_WIN" key Return || fail "could not answer the message box"
    wait_until 10 "the message box to close" dialog_gone
}

ended_or_refused() { ! app_running || dialog_shown; }

# After OK: the program ends with 0; a message box instead fails the run
# with the message kept as shots/refused.png.
expect_applied() {
    wait_until 20 "the program to end after OK" ended_or_refused
    if app_running; then
        shot refused "$DIALOG_WIN"
        fail "OK was refused with a message box (shots/refused.png)"
    fi
    expect_exit_status 0
}

# The About panel opened by its question mark and closed by its red cross,
# twice over, each seen on screen.
about_twice() {
    local round
    for round in 1 2; do
        click "$QUESTION_MARK_X" "$QUESTION_MARK_Y"
        wait_until 10 "the About panel's grey at $BACKGROUND_X,$BACKGROUND_Y" \
            pixel_is open-$round "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
        click "$RED_CROSS_X" "$RED_CROSS_Y"
        wait_until 10 "the window's white back at $BACKGROUND_X,$BACKGROUND_Y" \
            pixel_is closed-$round "$BACKGROUND_X" "$BACKGROUND_Y" "$WINDOW_WHITE"
    done
}

# Down in the drive list onto a drive that is not ready, twice: each time a
# message, then the list as it was before on <the drive it shows>.
refuse_next_drive_twice() {
    local back=$1 attempt
    timeout 10 xdotool windowfocus --sync "$APP_WIN"
    shot before
    crop before "$DRIVE_LIST_AREA" drive-list-before
    for attempt in 1 2; do
        press Down
        wait_dialog message-$attempt
        expect_running
        dismiss_dialog
        expect_running
        wait_until 10 "the drive list to show $back again as before (shots/drive-list-*.png)" \
            drive_list_back
    done
}

drive_list_back() {
    timeout 10 xdotool windowfocus --sync "$APP_WIN" || return 1
    shot after && crop after "$DRIVE_LIST_AREA" drive-list-after && same_picture drive-list-before drive-list-after
}
