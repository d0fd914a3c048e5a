#!/usr/bin/env bash
# An apply killed half-way is undone at the next start, before the window
# shows: the program is killed while its apply waits for a bitmap another
# program holds (its journal already in the bitmap folder), and the next
# start leaves the simulator's folders exactly as they were, nothing of ours
# left. The identities the journal keeps (volume serial and file index)
# must match across the two runs for the undo to act.
#   killed_apply.sh <quvex-skins.exe> <resources dir>; QS_HOLD_FILE: the helper
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
press_ok_with_the_face_held
journal_written() { compgen -G "$bmps/.~qs-*" >/dev/null; }
wait_until 10 "the apply's journal in the bitmap folder" journal_written
say "killing the program mid-apply"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
release_bitmap
snapshot "$sim" >"$E2E_LOGS/sim-killed"
cmp -s "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-killed" &&
    fail "the killed apply left nothing to recover: the run proves nothing"

start_app "$C" "$skins/quvex-skins.exe"
snapshot "$sim" >"$E2E_LOGS/sim-recovered"
expect_same "the next start did not undo the killed apply" "$E2E_LOGS/sim-before" \
    "$E2E_LOGS/sim-recovered"
press alt+e
expect_exit_status 0
e2e_pass
