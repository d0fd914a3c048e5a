#!/usr/bin/env bash
# A bitmap of the simulator held open by another program without delete
# sharing (a virus scanner, an image editor): OK waits for it about 2 s,
# then the apply is undone and a message names the file and what to do.
# Nothing in the simulator's folders has changed and nothing of ours is
# left; once the other program lets go, OK applies the skin.
#   held_bitmap.sh <quvex-skins.exe> <resources dir>; QS_HOLD_FILE,
#   QS_CLIPBOARD_TEXT: the helpers
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
press_ok_with_the_face_held
wait_dialog in-use
expect_message "C:\\quvex\\bmps\\ti59-6.bmp is in use by another program: close it, then apply the skin again."
expect_running
dismiss_dialog
snapshot "$sim" >"$E2E_LOGS/sim-after-failure"
expect_same "the apply over a held bitmap changed the simulator's folders" \
    "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-after-failure"

say "the other program lets go; OK again"
release_bitmap
expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-bmps"
press alt+o
expect_exit_status 0 30
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "OK after the other program let go did not apply blue" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
