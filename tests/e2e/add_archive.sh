#!/usr/bin/env bash
# Skins added from archives with Ctrl+O and Qt's own file dialog, by keyboard
# alone. The simulator is on drive D: (a fresh file system of the variant's
# kind) with the skins blue and quvex; the archives are in ~/Downloads, where
# the dialog opens.
#   - Two bad archives at once (an entry that climbs out, no bitmap at all): a
#     message, and every file of D: and of the folder above as before.
#   - An archive holding blue nested two folders deep: it is added as
#     "blue (2)" with the built bytes, opened with OK enabled, and Return
#     applies it; nothing of ours is left in the skins folder.
#   tmpfs  tmpfs
#   fat    FAT32 through fusefat
#   killed tmpfs; the program is killed half-way through unpacking a large
#          archive: no skin appears, and the next start removes what was left.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/processes.sh
source "$(dirname "$0")/lib/processes.sh"
e2e_init "$@"

add_drive c
mount_drive d "${E2E_VARIANT/killed/tmpfs}"
sim=$(drive d)/quvex
skins=$sim/skins
bmps=$sim/bmps
put_program "$skins"
put_bitmaps "$bmps"
put_skins "$skins" blue quvex

export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
downloads=$HOME/Downloads
mkdir -p "$downloads" "$XDG_CONFIG_HOME"

raw_zip() {
    python3 - "$@" <<'EOF'
import os, sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out + ".part", "w") as z:
    for pair in sys.argv[2:]:
        name, data = pair.split("=", 1)
        z.writestr(name, data)
os.rename(out + ".part", out)
EOF
}

dialog_win=
file_dialog_shown() {
    dialog_win=$(xdotool search --onlyvisible --name '^Add skins from ZIP archives$' 2>/dev/null | head -n 1)
    [[ -n $dialog_win ]]
}
file_dialog_gone() { ! file_dialog_shown; }

# Ctrl+O, then the names typed into the dialog's file name box, quoted as
# the dialog takes several (a quoted name is also never completed).
type_archives() {
    press ctrl+o
    wait_until 10 "the file dialog" file_dialog_shown
    say "file dialog $dialog_win: $*"
    local typed="" name
    for name in "$@"; do typed+="\"$name\" "; done
    timeout 10 xdotool windowfocus --sync "$dialog_win" type --delay 30 "$typed" ||
        fail "could not type into the file dialog"
}
confirm_dialog() {
    timeout 10 xdotool windowfocus --sync "$dialog_win" key Return || fail "could not press Return"
}
open_archives() {
    type_archives "$@"
    confirm_dialog
    wait_until 10 "the file dialog to close" file_dialog_gone
}

staging_in() { find "$1" -mindepth 1 -maxdepth 1 -name '.~qs-*' -print -quit; }

if [[ $E2E_VARIANT == killed ]]; then
    # Random bytes do not deflate: 10 MB, which fits the drive's free space
    # (an archive that does not fit is refused before anything is written).
    mkdir -p "$E2E_TMP/big"
    for i in $(seq 1 40); do head -c $((256 * 1024)) /dev/urandom >"$E2E_TMP/big/part$i.bmp"; done
    zip_of "$downloads/big.zip" "$E2E_TMP/big" big
    snapshot "$sim" >"$E2E_LOGS/sim-before"
    start_app "$(drive d)" "$skins/quvex-skins"
    type_archives big.zip
    # Nothing renames a file between the dialog's Return and the unpacking,
    # which renames each of the 40 files into place: the 20th is half-way.
    signal_at rename 20 SIGKILL
    confirm_dialog
    wait_exit 15
    release_strace
    ((APP_STATUS == 128 + 9)) || fail "the program was not killed unpacking (status $APP_STATUS)"
    left=$(staging_in "$skins")
    [[ -n $left ]] || fail "nothing of the unpacking was left to clean up; the kill came too late"
    [[ ! -e $skins/big ]] || fail "a skin appeared though the unpacking was killed"
    say "killed with $(find "$left" -type f | wc -l) files unpacked"

    start_app "$(drive d)" "$skins/quvex-skins"
    no_staging() { [[ -z $(staging_in "$skins") ]]; }
    wait_until 10 "the next start to remove the killed unpacking" no_staging
    snapshot "$sim" >"$E2E_LOGS/sim-after"
    expect_same "the simulator's folder is not as before the kill" "$E2E_LOGS/sim-before" "$E2E_LOGS/sim-after"
    e2e_pass
    exit 0
fi

raw_zip "$downloads/escape.zip" "blue/ti59-6.bmp=BM" "../../escaped.bmp=x"
raw_zip "$downloads/notes.zip" "readme.txt=no pictures in here"
zip_of "$downloads/Blue Skin v2.zip" "$(built_skin blue)" "Blue Skin v2/skins/blue"

start_app "$(drive d)" "$skins/quvex-skins"
snapshot "$(drive d)" >"$E2E_LOGS/drive-before"

open_archives escape.zip notes.zip
wait_dialog refused
dismiss_dialog
expect_running
snapshot "$(drive d)" >"$E2E_LOGS/drive-after-refusal"
expect_same "refused archives changed D:" "$E2E_LOGS/drive-before" "$E2E_LOGS/drive-after-refusal"
[[ ! -e $sim/escaped.bmp && ! -e $(drive d)/escaped.bmp ]] || fail "an entry climbed out of the skins folder"

open_archives "Blue Skin v2.zip"
# The progress dialog may stand over OK's caption (a slow drive), so OK counts
# only in a shot taken while no dialog was up.
adding_shown() { xdotool search --onlyvisible --name '^Adding ' >/dev/null 2>&1; }
added_and_ok() { ok_enabled && ! adding_shown; }
wait_until 30 "the adding to end with OK enabled by the new skin" added_and_ok
[[ -d "$skins/blue (2)" ]] || fail "the skin was not added as \"blue (2)\": $(ls "$skins")"
contents "$(built_skin blue)" >"$E2E_LOGS/skin-built"
contents "$skins/blue (2)" >"$E2E_LOGS/skin-added"
expect_same "the added skin differs from the archive's" "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-added"
[[ -z $(staging_in "$skins") ]] || fail "the unpacking left a hidden folder in the skins folder"
shot added

expected_after_apply "$bmps" "$skins/blue (2)" "$E2E_TMP/expected-bmps"
press Return
expect_applied
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "Return did not apply the new skin" "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
