#!/usr/bin/env bash
# A skin added from an archive with Ctrl+O in the Windows program under
# Wine: the dialog is the system's own (its window class, QS_WINDOW_CLASS),
# opens in the user's Downloads folder, the archive's name typed and Return
# add its skin under a free name ("blue" is taken: "blue
# (2)"), byte for byte as packed, and OK is enabled on it.
#   add_archive.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
put_simulator_on_c blue quvex
downloads=$C/users/$(id -un)/Downloads
[[ -d $downloads ]] || fail "no Downloads folder in the prefix: $downloads"
(cd "$(built_skin blue)/.." && python3 -c '
import sys, zipfile, pathlib
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for f in sorted(pathlib.Path("blue").iterdir()):
        z.write(f)
' "$downloads/Blue Skin v2.zip")

start_app "$C" "$skins/quvex-skins.exe"
dialog_win=
file_dialog_shown() {
    dialog_win=$(xdotool search --onlyvisible --name '^Add skins from ZIP archives$' 2>/dev/null | head -n 1)
    [[ -n $dialog_win ]]
}
press ctrl+o
wait_until 20 "the file dialog" file_dialog_shown
[[ -f ${QS_WINDOW_CLASS:-} ]] || fail "QS_WINDOW_CLASS names no helper: ${QS_WINDOW_CLASS:-}"
class=$(cd "$C" && wine "$QS_WINDOW_CLASS" 'Add skins from ZIP archives' 2>"$E2E_LOGS/class.log") ||
    fail "no window of the system titled 'Add skins from ZIP archives' (see $E2E_LOGS/class.log)"
class=${class%$'\r'}
[[ $class == '#32770' ]] || fail "the file dialog is not the system's own: its class is '$class'"
timeout 10 xdotool windowfocus --sync "$dialog_win" type --delay 30 '"Blue Skin v2.zip" ' ||
    fail "could not type into the file dialog"
timeout 10 xdotool windowfocus --sync "$dialog_win" key Return || fail "could not press Return"
added() { [[ -d "$skins/blue (2)" ]] && ok_enabled; }
wait_until 30 "the skin added as \"blue (2)\" with OK enabled" added
contents "$(built_skin blue)" >"$E2E_LOGS/skin-built"
contents "$skins/blue (2)" >"$E2E_LOGS/skin-added"
expect_same "the added skin is not the packed one" "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-added"
press alt+e
expect_exit_status 0
e2e_pass
