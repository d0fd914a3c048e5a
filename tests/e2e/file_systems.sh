#!/usr/bin/env bash
# The simulator on the media users keep it on: drive D: is a fresh file system
# of the variant's kind, mounted as Linux desktops mount it. D:\quvex\skins
# holds only the chooser and skins.ini, D:\ the skin pack; the chooser is
# started from D:\.
#   - The first start unpacks the pack into D:\quvex\skins.
#   - The bitmap folder holds CARD.BMP and keys.bmp; the skin blue has card.bmp
#     and KEYS.BMP. With display.bmp a folder, OK fails: a message, and every
#     file of D: as before, byte for byte.
#   - With the fault removed, OK replaces each bitmap under its old name with
#     the skin's bytes, leaves one file per name and nothing hidden; status 0.
#   fat    FAT32 through fusefat (no hard links; names without regard to case)
#   exfat  exFAT through exfat-fuse on a loop device
#   ntfs   NTFS through ntfs-3g
#   tmpfs  tmpfs
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
e2e_init "$@"

add_drive c
mount_drive d "$E2E_VARIANT"
sim=$(drive d)/quvex
skins=$sim/skins
bmps=$sim/bmps
put_program "$skins"
put_bitmaps "$bmps"
put_pack "$(drive d)"

start_app "$(drive d)" "$skins/quvex-skins"
expect_pack_unpacked "$skins"

# Through a third name: on these file systems a rename that only changes
# case may be taken for a rename onto itself.
mv "$skins/blue/keys.bmp" "$skins/blue/keys.tmp"
mv "$skins/blue/keys.tmp" "$skins/blue/KEYS.BMP"
# Names as listed: a test of the path would not see case here.
spelled() { [[ -n $(find "$1" -maxdepth 1 -type f -name "$2" -print -quit) ]]; }
if ! { spelled "$bmps" CARD.BMP && spelled "$bmps" keys.bmp &&
    spelled "$skins/blue" KEYS.BMP && spelled "$skins/blue" card.bmp; }; then
    fail "the names do not differ by case as this run needs: $(find "$bmps" "$skins/blue" -printf '%P ')"
fi

rm "$bmps/display.bmp"
mkdir "$bmps/display.bmp"
printf 'kept\n' >"$bmps/display.bmp/inside.txt"
snapshot "$(drive d)" >"$E2E_LOGS/drive-before"

# Tab into the directory list; the first subfolder of the skins folder is blue.
press Tab Down Return
wait_until 10 "OK to be enabled by opening blue" ok_enabled
press alt+o
wait_dialog apply-failed
dismiss_dialog
expect_running
snapshot "$(drive d)" >"$E2E_LOGS/drive-after-failure"
expect_same "the failed apply did not leave D: as it was" "$E2E_LOGS/drive-before" "$E2E_LOGS/drive-after-failure"

say "removing the fault and pressing OK again"
rm -r "$bmps/display.bmp"
cp "$(built_skin quvex)/display.bmp" "$bmps/"
expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-bmps"
press alt+o
expect_applied
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "the bitmap folder does not hold blue's bitmaps under the old names, and only them" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
