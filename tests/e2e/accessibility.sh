#!/usr/bin/env bash
# A screen reader's view, through a real AT-SPI client in a private session:
# the window and every control a user meets are named, with the roles they
# have for the user; the helper lists are not there. A drive change by the
# arrow keys announces no focus in the folder list, Tab onto it announces the
# open folder. Press on "About" opens the panel (announced as it shows), on
# "Close About" closes it, on OK applies the open skin and ends the program.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
expected_after_apply "$sim/bmps" "$sim/skins/blue" "$E2E_TMP/expected-bmps"

start_accessibility_bus
# Started in blue, so D:'s current folder is blue.
start_app "$sim/skins/blue" "$sim/skins/quvex-skins"
atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the window"
atspi names || fail "a control a user meets has no name (see $E2E_LOGS/tree)"

# The window's own children, as a screen reader lists them: no helper lists.
awk '/^    [^ ]/ { sub(/ \(.*/, ""); sub(/^ +/, ""); print }' "$E2E_LOGS/tree" >"$E2E_LOGS/children"
cat >"$E2E_LOGS/children-expected" <<'TREE'
combo box 'Drive'
list 'Folders'
push button 'OK'
push button 'Exit'
label ''
image 'Skin preview'
push button 'About'
panel 'About QUVEX Skins'
TREE
expect_same "the window's accessible children" "$E2E_LOGS/children-expected" "$E2E_LOGS/children"
grep -q "^  frame 'QUVEX Skins' " "$E2E_LOGS/tree" || fail "the window is not a frame named \"QUVEX Skins\""
for control in "push button 'Close About'" "image 'Portrait'"; do
    grep -q "^      $control (" "$E2E_LOGS/tree" || fail "no $control in the About panel"
done
# Folder rows: full Windows path, and what the folder is to the open one.
for row in \
    "'D:\\\\' .* desc='parent folder'" \
    "'D:\\\\Calc\\\\quvex\\\\skins' .* desc='open folder'" \
    "'D:\\\\Calc\\\\quvex\\\\skins\\\\blue' .* desc='subfolder(; .*)?'"; do
    grep -Eq "^      list item $row" "$E2E_LOGS/tree" || fail "no folder row matching $row"
done
# Once its face is in, a skin's row also says what OK would do with it.
blue_checked() {
    atspi tree >"$E2E_LOGS/tree-faces" &&
        grep -Fq "desc='subfolder; Replaces 4 bitmaps. Keeps 1 bitmap of the current look.'" \
            "$E2E_LOGS/tree-faces"
}
wait_until 10 "blue's row to say what OK would do (see $E2E_LOGS/tree-faces)" blue_checked

listen_events
press Up
wait_until 10 "the folder list to show C:" eval "atspi find 'list item' 'C:\\' >/dev/null"
press Down
wait_until 10 "the folder list to show blue" \
    eval "atspi find 'list item' 'D:\\Calc\\quvex\\skins\\blue' >/dev/null"
[[ $(atspi find image "Skin preview") == 'D:\Calc\quvex\skins\blue\ti59-6.bmp' ]] ||
    fail "the preview's description is not the face it shows (blue's)"
# Tab onto the list announces the open folder; it also shows that the
# listener hears focus, so the silence before it counts.
tab_focus='^focus:\|[0-9]+\|list item\|D:\\Calc\\quvex\\skins\\blue$'
press Tab
wait_until 10 "focus announced on the open folder" event_heard "$tab_focus"
# The program sends its events in order and the listener prints them so:
# whatever the drive change announced lies before the drive list lost the
# focus to Tab.
tab_line=$(grep -n -m 1 -E '^object:state-changed:focused\|0\|combo box\|Drive$' "$ATSPI_EVENTS" |
    cut -d: -f1)
[[ -n $tab_line ]] || fail "Tab took the focus from the drive list unannounced (see $ATSPI_EVENTS)"
head -n "$((tab_line - 1))" "$ATSPI_EVENTS" >"$E2E_LOGS/events-before-tab"
if grep -E '^(focus:|object:state-changed:focused\|1)\|.*\|list( item)?\|' "$E2E_LOGS/events-before-tab"; then
    fail "the folder list announced focus while the drive list had it"
fi

atspi press "push button" About || fail "Press on About failed"
wait_until 10 "the About panel on screen" pixel_is about-open "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
atspi state panel "About QUVEX Skins" showing yes
wait_until 10 "the About panel announced" event_heard '^object:state-changed:showing\|1\|panel\|About QUVEX Skins$'
atspi press "push button" "Close About" || fail "Press on Close About failed"
wait_until 10 "the About panel to close" pixel_is about-closed "$BACKGROUND_X" "$BACKGROUND_Y" "$WINDOW_WHITE"
atspi state panel "About QUVEX Skins" showing no

atspi press "push button" OK || fail "Press on OK failed"
expect_exit_status 0
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$sim/bmps" >"$E2E_LOGS/bmps-after"
expect_same "Press on OK did not apply blue" "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
