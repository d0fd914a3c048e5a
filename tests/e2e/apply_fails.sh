#!/usr/bin/env bash
# An apply that fails: the user opens the skin "blue" from the keyboard and
# presses Alt+O, but one bitmap of the simulator cannot be replaced. A message
# box says so; after Enter the window is still open and the bitmap folder is
# byte for byte as before, with no temporary file left. Once the fault is
# removed, Alt+O again applies the skin and ends the program with 0.
#   read-only-face     ti59-6.bmp, the last file copied, has mode 0444 (no
#                      write bit at all: refused even for root)
#   folder-in-the-way  keys.bmp, a middle file, is a folder
#   case-twins         blue holds KEYS.BMP (ivory's) beside keys.bmp: which
#                      one was meant cannot be told
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
case $E2E_VARIANT in
read-only-face)
    chmod 0444 "$bmps/ti59-6.bmp"
    mend() { chmod 0644 "$bmps/ti59-6.bmp"; }
    ;;
folder-in-the-way)
    rm "$bmps/keys.bmp"
    mkdir "$bmps/keys.bmp"
    printf 'kept\n' >"$bmps/keys.bmp/inside.txt"
    mend() { rm -r "$bmps/keys.bmp"; }
    ;;
case-twins)
    cp "$sim/skins/ivory/keys.bmp" "$sim/skins/blue/KEYS.BMP"
    mend() { rm "$sim/skins/blue/KEYS.BMP"; }
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"

start_app "$(drive c)" "$sim/skins/quvex-skins"
# Tab into the directory list; the first subfolder of the skins folder is blue.
press Tab Down Return
wait_until 10 "OK to be enabled by opening blue" ok_enabled
press alt+o
wait_dialog apply-failed
expect_running
dismiss_dialog
expect_running
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after-failure"
expect_same "the failed apply left the files changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after-failure"
shot after-failure
ok_enabled || fail "OK is no longer usable after the failed apply"

say "removing the fault and pressing OK again"
mend
expected_after_apply "$bmps" "$sim/skins/blue" "$E2E_TMP/expected-bmps"
press alt+o
expect_exit_status 0
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "the second OK did not leave blue's bitmaps over the old ones" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
