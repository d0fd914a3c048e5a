#!/usr/bin/env bash
# The About panel: a click on the question mark shows it (its grey E0E0E0
# appears where only the window's white was), a click on its red cross hides
# it (white again); twice over. With the panel open over the buttons, Alt+E
# still ends the program with status 0.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d quvex blue

start_app "$(drive c)" "$sim/skins/quvex-skins"
[[ $(pixel start "$BACKGROUND_X" "$BACKGROUND_Y") == "$WINDOW_WHITE" ]] ||
    fail "no window white at $BACKGROUND_X,$BACKGROUND_Y before the panel opens"

about_twice
click "$QUESTION_MARK_X" "$QUESTION_MARK_Y"
wait_until 10 "the About panel to open again" pixel_is open-3 "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
press alt+e
expect_exit_status 0
e2e_pass
