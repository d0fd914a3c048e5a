#!/usr/bin/env bash
# A drive that is not ready picked in the drive list: drives C:, D: (the
# simulator), E: (no medium), Z: (the host root). From D:, Down picks E:.
# A message box says so; after Enter the program still runs and the drive
# list shows D: again, as on screen before, and Down picks E: once more (from
# anywhere else it would not). Nothing on disk changes; Alt+E ends with 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

add_drive c
add_drive d
add_drive_not_ready e
put_simulator_on_d quvex blue
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"

start_app "$(drive c)" "$sim/skins/quvex-skins"
timeout 10 xdotool windowfocus --sync "$APP_WIN"
shot before
crop before "$DRIVE_LIST_AREA" drive-list-before

drive_list_back() {
    timeout 10 xdotool windowfocus --sync "$APP_WIN" || return 1
    shot after && crop after "$DRIVE_LIST_AREA" drive-list-after && same_picture drive-list-before drive-list-after
}

for attempt in 1 2; do
    press Down
    wait_dialog message-$attempt
    expect_running
    dismiss_dialog
    expect_running
    wait_until 10 "the drive list to show D: again as before (shots/drive-list-*.png)" drive_list_back
done

press alt+e
expect_exit_status 0
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
expect_same "a file changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
e2e_pass
