#!/usr/bin/env bash
# What the simulator's media do to OK in the Windows program under Wine, each
# said as the Linux build says it, with the Windows path (read through the
# clipboard, QS_CLIPBOARD_TEXT), and nothing changed:
#   - a bitmap given the read-only attribute (attrib +r);
#   - a bitmap folder on a full disk (a small tmpfs, root as in CI);
#   - a skin on a stick, E:, pulled out once the skin is open.
#   media.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
# shellcheck source=../e2e/lib/mounts.sh
source "$(dirname "$0")/../e2e/lib/mounts.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
require_root
readonly UNCHANGED="The skin was not applied; the simulator's bitmaps are unchanged."
put_simulator_on_c blue ivory quvex
# The stick is in from the start: Wine reads the drives once.
mkdir -p "$E2E_TMP/stick"
put_skins "$E2E_TMP/stick" blue
ln -s "$E2E_TMP/stick" "$E2E_PREFIX/dosdevices/e:"

# refused_on_blue <shot> <line>...: OK on blue, opened by keyboard, is
# refused with a message of those lines; after Enter the program runs on,
# and Alt+E ends it.
refused_on_blue() {
    start_app "$C" "$skins/quvex-skins.exe"
    press Tab Down Return
    wait_until 10 "OK to be enabled by opening blue" ok_enabled
    press alt+o
    wait_dialog "$1"
    shift
    expect_message "$@"
    dismiss_dialog
    expect_running
    press alt+e
    expect_exit_status 0
}

say "a bitmap with the read-only attribute"
(cd "$C" && wine attrib +r 'C:\quvex\bmps\ti59-6.bmp') >"$E2E_LOGS/attrib.log" 2>&1
# Wine keeps the attribute as the file's write bits.
[[ $(stat -c %A "$bmps/ti59-6.bmp") != *w* ]] ||
    fail "attrib +r did not make ti59-6.bmp read-only ($(stat -c %A "$bmps/ti59-6.bmp"))"
snapshot "$sim" >"$E2E_LOGS/sim-read-only"
refused_on_blue read-only "$UNCHANGED" \
    "Permission denied: C:\\quvex\\bmps\\ti59-6.bmp (the file is read-only)"
snapshot "$sim" >"$E2E_LOGS/sim-after-read-only"
expect_same "the refused apply changed the simulator's folders" "$E2E_LOGS/sim-read-only" \
    "$E2E_LOGS/sim-after-read-only"
(cd "$C" && wine attrib -r 'C:\quvex\bmps\ti59-6.bmp') >>"$E2E_LOGS/attrib.log" 2>&1

say "the bitmap folder on a full disk"
mv "$bmps" "$E2E_TMP/bmps"
mkdir "$bmps"
# Room for the bitmaps there, not for blue's beside them.
kb=$(($(du -sk "$E2E_TMP/bmps" | cut -f1) + 512))
mount -t tmpfs -o "size=${kb}k,mode=0755" tmpfs "$bmps"
E2E_MOUNTS+=("kernel $bmps")
cp -a "$E2E_TMP/bmps/." "$bmps/"
snapshot "$sim" >"$E2E_LOGS/sim-full"
refused_on_blue full "$UNCHANGED" \
    "Disk full: C:\\quvex\\bmps\\keys.bmp (it needs * KB, the disk has * KB free)"
snapshot "$sim" >"$E2E_LOGS/sim-after-full"
expect_same "the refused apply changed the full disk" "$E2E_LOGS/sim-full" "$E2E_LOGS/sim-after-full"

say "a skin on a stick pulled out"
start_app "$C" "$skins/quvex-skins.exe"
# The drives: C:, E:, Z:; the list is on C:, so Down chooses E:, whose
# first folder is blue.
press Down
press Tab Down Return
wait_until 10 "OK to be enabled by opening E:\\blue" ok_enabled
mv "$E2E_TMP/stick" "$E2E_TMP/stick-pulled"
press alt+o
wait_dialog pulled
expect_message "The skin was not applied; nothing has been written." \
    "These bitmaps do not decode as Windows bitmaps, and the simulator would show a hole where each goes:" \
    "ti59-6.bmp: the drive's folder is missing or unreadable"
dismiss_dialog
expect_running
press alt+e
expect_exit_status 0
snapshot "$sim" >"$E2E_LOGS/sim-after-pulled"
expect_same "the apply from a pulled stick changed the simulator's folders" "$E2E_LOGS/sim-full" \
    "$E2E_LOGS/sim-after-pulled"
e2e_pass
