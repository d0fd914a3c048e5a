#!/usr/bin/env bash
# The everyday job: the simulator lives in D:\Calc\quvex, the chooser is
# started from C:\; the user double-clicks the skin "blue" and presses Alt+O.
# The simulator's bitmaps become blue's, nothing else changes, status 0.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
put_pack "$(drive c)"
expected_after_apply "$sim/bmps" "$sim/skins/blue" "$E2E_TMP/expected-bmps"
expected_looks_after_apply "$sim/bmps" "$sim/skins/blue" "$sim/skins" "$E2E_TMP/expected-looks"
snapshot "$E2E_WORLD" ./drives/d/Calc/quvex/bmps >"$E2E_LOGS/world-before"

start_app "$(drive c)" "$sim/skins/quvex-skins"
ok_disabled || fail "OK is enabled in the skins folder, which holds no bitmaps"
crop start "$PREVIEW_AREA" preview-before

# Subfolders of the open skins folder: blue, ivory, quvex.
double_click_subfolder 0
wait_until 10 "OK to be enabled by opening blue" ok_enabled
shot blue-open
crop blue-open "$PREVIEW_AREA" preview-blue
same_picture preview-before preview-blue && fail "the preview still shows the old face"

press alt+o
expect_exit_status 0

contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$sim/bmps" >"$E2E_LOGS/bmps-after"
expect_same "the bitmap folder does not hold blue's bitmaps over the old ones" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
# The looks it kept: what blue replaced, and every bitmap as it was.
looks_and_bitmaps "$E2E_TMP/expected-bmps" "$E2E_TMP/expected-looks" >"$E2E_LOGS/looks-expected"
looks_and_bitmaps "$sim/bmps" "$sim/skins" >"$E2E_LOGS/looks-after"
expect_same "the look folders do not hold what blue replaced and the bitmaps as they were" \
    "$E2E_LOGS/looks-expected" "$E2E_LOGS/looks-after"
snapshot "$E2E_WORLD" ./drives/d/Calc/quvex/bmps "./drives/d/Calc/quvex/skins/(previous look)" \
    "./drives/d/Calc/quvex/skins/(original look)" >"$E2E_LOGS/world-after"
expect_same "something outside the bitmap and look folders changed" "$E2E_LOGS/world-before" \
    "$E2E_LOGS/world-after"
e2e_pass
