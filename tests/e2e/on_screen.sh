#!/usr/bin/env bash
# The window on a 1280x1024 screen at a scale factor (variant: 1 or 2). At 1
# it sits where it was laid out; at 2 that spot would put its right part off
# the screen, so it is moved, not resized, to lie wholly on it. The About
# panel opens on the screen and its close cross, clicked at its place on the
# screen, closes it.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
E2E_SCREEN=1280x1024x24
e2e_init "$@"
scale=${E2E_VARIANT:-1}
readonly SCREEN_W=1280 SCREEN_H=1024
# The client area as laid out: 3660,2760 twips; 7035 x 3420 after start-up.
readonly LAID_OUT_X=244 LAID_OUT_Y=184 CLIENT_W=469 CLIENT_H=228

add_drive c
add_drive d
put_simulator_on_d blue quvex

start_app "$(drive c)" "$skins/quvex-skins" "$scale"
window_geometry
((WIN_W == CLIENT_W * scale && WIN_H == CLIENT_H * scale)) ||
    fail "the window is ${WIN_W}x$WIN_H, not its size at scale $scale: $((CLIENT_W * scale))x$((CLIENT_H * scale))"
((WIN_X >= 0 && WIN_Y >= 0 && WIN_X + WIN_W <= SCREEN_W && WIN_Y + WIN_H <= SCREEN_H)) ||
    fail "the window at $WIN_X,$WIN_Y (${WIN_W}x$WIN_H) is not wholly on the ${SCREEN_W}x$SCREEN_H screen"
if (((LAID_OUT_X + CLIENT_W) * scale <= SCREEN_W)); then
    ((WIN_X == LAID_OUT_X * scale && WIN_Y == LAID_OUT_Y * scale)) ||
        fail "the window fits where it was laid out, yet it is at $WIN_X,$WIN_Y"
fi

click $((QUESTION_MARK_X * scale)) $((QUESTION_MARK_Y * scale))
wait_until 10 "the About panel" pixel_is about $((BACKGROUND_X * scale)) $((BACKGROUND_Y * scale)) "$PANEL_GREY"
# The panel (left 30 twips, 6980 x 3300) lies inside the window.
panel_right=$((WIN_X + (2 + 465) * scale)) panel_bottom=$((WIN_Y + 220 * scale))
((panel_right <= SCREEN_W && panel_bottom <= SCREEN_H)) ||
    fail "the About panel reaches $panel_right,$panel_bottom, off the screen"
cross_x=$((WIN_X + RED_CROSS_X * scale)) cross_y=$((WIN_Y + RED_CROSS_Y * scale))
say "click on the screen at $cross_x,$cross_y: the close cross"
timeout 10 xdotool mousemove --sync "$cross_x" "$cross_y" click 1 || fail "could not click at $cross_x,$cross_y"
wait_until 10 "the About panel to close" \
    pixel_is closed $((BACKGROUND_X * scale)) $((BACKGROUND_Y * scale)) "$WINDOW_WHITE"
press alt+e
expect_exit_status 0
e2e_pass
