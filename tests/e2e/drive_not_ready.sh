#!/usr/bin/env bash
# A drive that is not ready picked in the drive list: drives C:, D: (the
# simulator), E: (no medium), Z: (the host root). From D:, Down picks E:.
# A message box says so; after Enter the program still runs and the drive
# list shows D: again, as on screen before, and Down picks E: once more (from
# anywhere else it would not). Nothing on disk changes; Alt+E ends with 0.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
add_drive_not_ready e
put_simulator_on_d quvex blue
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"

start_app "$(drive c)" "$sim/skins/quvex-skins"
refuse_next_drive_twice D:

press alt+e
expect_exit_status 0
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
expect_same "a file changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
e2e_pass
