#!/usr/bin/env bash
# Exit right after start-up: Alt+E ends the program with status 0 and no file
# anywhere in the prefix changes. Esc before it does nothing.
#   with-settings  the simulator of the typical run, started from C:\
#   no-settings    a first start with no skins.ini beside the program
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
case $E2E_VARIANT in
with-settings)
    add_drive d
    sim=$(drive d)/Calc/quvex
    put_program "$sim/skins"
    ;;
no-settings)
    sim=$(drive c)/quvex
    put_program "$sim/skins" -
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
put_bitmaps "$sim/bmps"
put_skins "$sim/skins" quvex blue
put_pack "$(drive c)"
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"

start_app "$(drive c)" "$sim/skins/quvex-skins"
[[ $(xdotool getwindowname "$APP_WIN") == "$E2E_TITLE" ]] || fail "the window's title is not \"$E2E_TITLE\""

press Escape
sleep 0.5 # nothing is to happen, so there is nothing to wait for
expect_running
press alt+e
expect_exit_status 0

snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
expect_same "a file changed although the user only left" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
e2e_pass
