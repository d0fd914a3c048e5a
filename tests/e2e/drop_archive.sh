#!/usr/bin/env bash
# A skin archive dropped on the running chooser by a real drag and drop
# source, as a file manager drops it through the X server (xdnd_drop, built
# from tests/support/xdnd_drop.c). The simulator is on D: with blue and
# quvex; the archives are in C:\downloads.
#   - A text file is not taken: the window refuses the drag, nothing changes.
#   - "Ivory Skin v2.zip" (ivory, one folder deep): the skin lands in the
#     skins folder exactly as built; a screen reader reads the directory list
#     open on it, with OK focused, and Return applies it.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"
[[ -x ${QS_XDND_DROP:-} ]] || fail "QS_XDND_DROP does not name the built xdnd_drop"

add_drive c
add_drive d
put_simulator_on_d blue quvex
downloads=$(drive c)/downloads
mkdir -p "$downloads"
printf 'not a skin\n' >"$downloads/notes.txt"
zip_of "$downloads/Ivory Skin v2.zip" "$(built_skin ivory)" ivory

# drop <file>...: xdnd_drop's exit status (0 taken, 1 refused).
drop() {
    local status=0
    say "dropping $*"
    timeout 90 "$QS_XDND_DROP" "$E2E_TITLE" "$@" >>"$E2E_LOGS/xdnd.log" 2>&1 || status=$?
    return "$status"
}

start_accessibility_bus
start_app "$(drive c)" "$skins/quvex-skins"
snapshot "$(drive d)" >"$E2E_LOGS/drive-before"

status=0
drop "$downloads/notes.txt" || status=$?
((status == 1)) || fail "the window did not refuse a text file (xdnd_drop status $status, see $E2E_LOGS/xdnd.log)"
expect_running
snapshot "$(drive d)" >"$E2E_LOGS/drive-after-text"
expect_same "a refused drop changed D:" "$E2E_LOGS/drive-before" "$E2E_LOGS/drive-after-text"

drop "$downloads/Ivory Skin v2.zip" || fail "the window did not take the archive (see $E2E_LOGS/xdnd.log)"
# The drop is finished only once the adding has ended.
[[ -d $skins/ivory ]] || fail "the skin was not added as ivory: $(ls "$skins")"
contents "$(built_skin ivory)" >"$E2E_LOGS/skin-built"
contents "$skins/ivory" >"$E2E_LOGS/skin-added"
expect_same "the dropped skin differs from the built one" "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-added"
[[ -z $(find "$skins" -mindepth 1 -maxdepth 1 -name '.~qs-*' -print -quit) ]] ||
    fail "the adding left a hidden folder in the skins folder"
new='D:\Calc\quvex\skins\ivory'
[[ $(atspi find "list item" "$new") == "open folder" ]] ||
    fail "the directory list does not read the new skin as the open folder"
[[ $(atspi find image "Skin preview") == "$new\\ti59-6.bmp" ]] ||
    fail "the preview does not show the new skin's face"
# A drop does not raise the window; once the user comes to it, OK has the focus.
timeout 10 xdotool windowfocus --sync "$APP_WIN" || fail "could not focus the window"
ok_focused() { atspi state "push button" OK focused yes 2>/dev/null; }
wait_until 10 "OK focused after the drop" ok_focused
shot dropped

expected_after_apply "$bmps" "$skins/ivory" "$E2E_TMP/expected-bmps"
press Return
expect_applied
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "Return did not apply the dropped skin" "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
