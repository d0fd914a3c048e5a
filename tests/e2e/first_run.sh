#!/usr/bin/env bash
# First run: the skins folder has no "quvex" folder yet and skins.zip lies in
# the folder the chooser is started from (C:\). Start-up unpacks the pack into
# the skins folder; the user then finds a skin of the pack with the keyboard
# in the directory list, opens it (OK becomes enabled) and applies it, which
# proves the new folders are listed where the user looks.
#   no-skins-folder       C:\quvex\skins does not exist; the chooser lives in
#                         C:\quvex\bin. The list starts on C:\, the user goes
#                         down quvex, skins (the last entry) and opens the
#                         second skin, classic-dark.
#   skins-without-marker  the demo: C:\quvex\skins holds the chooser and the
#                         skins blue and ivory. The list shows the skins folder;
#                         its second entry is classic-dark only once the list
#                         has been re-read after unpacking (else ivory).
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
sim=$(drive c)/quvex
skins=$sim/skins
case $E2E_VARIANT in
no-skins-folder)
    put_program "$sim/bin"
    program=$sim/bin/quvex-skins
    # From C:\: down to quvex, open it; End to skins, open it.
    walk=(Down Return End Return)
    ;;
skins-without-marker)
    put_program "$skins"
    put_skins "$skins" blue ivory
    program=$skins/quvex-skins
    walk=()
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
put_bitmaps "$sim/bmps"
put_pack "$(drive c)"
expected_after_apply "$sim/bmps" "$(built_skin classic-dark)" "$E2E_TMP/expected-bmps"
snapshot "$skins" >"$E2E_LOGS/skins-before" 2>/dev/null || true

start_app "$(drive c)" "$program"

# On disk: every skin of the pack, as built, beside what was there.
expect_pack_unpacked "$skins"
if [[ $E2E_VARIANT == skins-without-marker ]]; then
    for kept in quvex-skins skins.ini; do
        grep -q " ./$kept\$" "$E2E_LOGS/skins-before" || fail "bad layout: no $kept before the run"
        grep " ./$kept\$" "$E2E_LOGS/skins-before" >"$E2E_LOGS/kept-before"
        snapshot "$skins" | grep " ./$kept\$" >"$E2E_LOGS/kept-after"
        expect_same "unpacking changed $kept" "$E2E_LOGS/kept-before" "$E2E_LOGS/kept-after"
    done
fi

# In the list: Tab from the drive list into the directory list, walk to the
# skins folder, then the second skin: blue, classic-dark, ...
ok_disabled || fail "OK is enabled before a skin folder is open"
press Tab "${walk[@]}" Down Down Return
wait_until 10 "OK to be enabled by opening classic-dark" ok_enabled
shot classic-dark-open
press alt+o
expect_exit_status 0
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$sim/bmps" >"$E2E_LOGS/bmps-after"
expect_same "the bitmap folder does not hold classic-dark's bitmaps over the old ones" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
