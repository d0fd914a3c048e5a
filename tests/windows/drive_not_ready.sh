#!/usr/bin/env bash
# A drive the system lists but cannot read (a removable drive without its
# medium; under Wine a drive whose folder is gone): choosing it in the drive
# list says so, and the list goes back to the drive it was on, twice over;
# nothing changes on disk.
#   drive_not_ready.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
ln -s "$E2E_TMP/stick-without-medium" "$E2E_PREFIX/dosdevices/e:"

put_simulator_on_c quvex blue
snapshot "$sim" >"$E2E_LOGS/sim-before"

start_app "$C" "$skins/quvex-skins.exe"
timeout 10 xdotool windowfocus --sync "$APP_WIN"
shot before
crop before "$DRIVE_LIST_AREA" drive-list-before

drive_list_back() {
    timeout 10 xdotool windowfocus --sync "$APP_WIN" || return 1
    shot after && crop after "$DRIVE_LIST_AREA" drive-list-after && same_picture drive-list-before drive-list-after
}

# The drives: C:, E:, Z:; the list is on C:, so Down chooses E:.
for attempt in 1 2; do
    press Down
    wait_dialog message-$attempt
    expect_running
    dismiss_dialog
    expect_running
    wait_until 10 "the drive list to show C: again as before (shots/drive-list-*.png)" drive_list_back
done

press alt+e
expect_exit_status 0
snapshot "$sim" >"$E2E_LOGS/sim-after"
expect_same "a file changed" "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-after"
e2e_pass
