#!/usr/bin/env bash
# The About panel of the Windows program under Wine: the question mark opens
# it over the window, the red cross closes it, twice over; Alt+E ends the
# program with it open.
#   about_panel.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
put_simulator_on_c quvex blue

start_app "$C" "$skins/quvex-skins.exe"
[[ $(pixel start "$BACKGROUND_X" "$BACKGROUND_Y") == "$WINDOW_WHITE" ]] ||
    fail "no window white at $BACKGROUND_X,$BACKGROUND_Y before the panel opens"
about_twice
click "$QUESTION_MARK_X" "$QUESTION_MARK_Y"
wait_until 10 "the About panel to open again" pixel_is open-3 "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
press alt+e
expect_exit_status 0
e2e_pass
