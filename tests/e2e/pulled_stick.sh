#!/usr/bin/env bash
# A skin on a stick pulled out once it is open: drives C:, D: (the
# simulator), E: (the stick, holding blue). From D:, Down picks E:, and its
# first folder, blue, is opened by keyboard; then the stick's folder goes,
# and OK is refused with a message, read through AT-SPI, that names each
# bitmap and the missing drive. The simulator's folders are as before; the
# Windows build says the same (tests/windows/media.sh).
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"

add_drive c
add_drive d
add_drive e
put_simulator_on_d
put_skins "$(drive e)" blue
snapshot "$sim" >"$E2E_LOGS/sim-before"

start_accessibility_bus
start_app "$(drive c)" "$skins/quvex-skins"
press Down
press Tab Down Return
wait_until 10 "OK to be enabled by opening E:\\blue" ok_enabled
mv "$(drive e)" "$(drive e)-pulled"
press alt+o
wait_dialog pulled
atspi tree >"$E2E_LOGS/message-tree" || fail "the AT-SPI client could not read the message box"
for line in "The skin was not applied; nothing has been written." \
    "These bitmaps do not decode as Windows bitmaps, and the simulator would show a hole where each goes:" \
    "ti59-6.bmp: the drive's folder is missing or unreadable"; do
    grep -qF "$line" "$E2E_LOGS/message-tree" ||
        fail "the message box does not say \"$line\" (see $E2E_LOGS/message-tree)"
done
dismiss_dialog
expect_running
press alt+e
expect_exit_status 0
snapshot "$sim" >"$E2E_LOGS/sim-after"
expect_same "the apply from a pulled stick changed the simulator's folders" \
    "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-after"
e2e_pass
