#!/usr/bin/env bash
# A drive the system lists but cannot read (a removable drive without its
# medium; under Wine a drive whose folder is gone): choosing it in the drive
# list says so, and the list goes back to the drive it was on, twice over;
# nothing changes on disk.
#   drive_not_ready.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
ln -s "$E2E_TMP/stick-without-medium" "$E2E_PREFIX/dosdevices/e:"

put_simulator_on_c quvex blue
snapshot "$sim" >"$E2E_LOGS/sim-before"

start_app "$C" "$skins/quvex-skins.exe"
# The drives: C:, E:, Z:; the list is on C:, so Down chooses E:.
refuse_next_drive_twice C:

press alt+e
expect_exit_status 0
snapshot "$sim" >"$E2E_LOGS/sim-after"
expect_same "a file changed" "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-after"
e2e_pass
