#!/usr/bin/env bash
# The Windows program as a user meets it under Wine: C:\quvex\bmps holds the
# simulator's bitmaps, C:\quvex\skins the program and skins.ini only, and
# it is started from C:\ with skins.zip there. The window shows with its
# caption and icon, the first start unpacks the pack whole, and the skin
# "blue" opened by keyboard and applied with Alt+O leaves the bitmap folder
# and both look folders byte for byte as they must be.
#   first_apply.sh <quvex-skins.exe> <resources dir>
# QS_WINEPREFIX: the run's ready prefix; QS_WIN_SCREENSHOT: where to keep a
# picture of the window, if anywhere.
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world

put_simulator_on_c
put_pack "$C"

start_app "$C" "$skins/quvex-skins.exe"
[[ $(xdotool getwindowname "$APP_WIN") == "$E2E_TITLE" ]] || fail "caption: $(xdotool getwindowname "$APP_WIN")"
xprop -id "$APP_WIN" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32 px icon"
shot window
[[ -z ${QS_WIN_SCREENSHOT:-} ]] || cp "$E2E_SHOTS/window.png" "$QS_WIN_SCREENSHOT"

# The pack, whole: every look of it in the skins folder as built.
(cd "$E2E_RESOURCES/skins" && contents .) >"$E2E_LOGS/pack-expected"
(cd "$skins" && contents . | grep -v -e 'quvex-skins\.exe' -e 'skins\.ini') >"$E2E_LOGS/pack-after"
expect_same "the first start did not unpack skins.zip whole" "$E2E_LOGS/pack-expected" \
    "$E2E_LOGS/pack-after"

expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-bmps"
expected_looks_after_apply "$bmps" "$skins/blue" "$skins" "$E2E_TMP/expected-looks"
press Tab Down Return
wait_until 10 "OK to be enabled by opening blue" ok_enabled
press alt+o
expect_exit_status 0 30

contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "the bitmap folder does not hold blue's bitmaps over the old ones" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
looks_and_bitmaps "$E2E_TMP/expected-bmps" "$E2E_TMP/expected-looks" >"$E2E_LOGS/looks-expected"
looks_and_bitmaps "$bmps" "$skins" >"$E2E_LOGS/looks-after"
expect_same "the look folders do not hold what blue replaced and the bitmaps as they were" \
    "$E2E_LOGS/looks-expected" "$E2E_LOGS/looks-after"
e2e_pass
