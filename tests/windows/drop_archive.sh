#!/usr/bin/env bash
# A skin archive dropped from Explorer on the Windows program under Wine:
# another program (QS_DROP_FILES) drags it with OLE, as Explorer does, and
# drops it on the window under the pointer. The skin is added under a free
# name ("blue" is taken: "blue (2)"), byte for byte as packed, opened, and
# OK is enabled on it.
#   drop_archive.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
[[ -f ${QS_DROP_FILES:-} ]] || fail "QS_DROP_FILES names no helper: ${QS_DROP_FILES:-}"
put_simulator_on_c blue quvex
downloads=$C/users/$(id -un)/Downloads
(cd "$(built_skin blue)/.." && python3 -c '
import sys, zipfile, pathlib
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for f in sorted(pathlib.Path("blue").iterdir()):
        z.write(f)
' "$downloads/Blue Skin v2.zip")

start_app "$C" "$skins/quvex-skins.exe"
# Over the preview, where nothing but the window takes a drop.
timeout 10 xdotool mousemove --window "$APP_WIN" 380 100 || fail "could not move the pointer"
say "Explorer drops C:\\users\\$(id -un)\\Downloads\\Blue Skin v2.zip"
(cd "$C" && wine "$QS_DROP_FILES" "C:\\users\\$(id -un)\\Downloads\\Blue Skin v2.zip") \
    >"$E2E_LOGS/drop.log" 2>&1 || fail "the drop was not taken (see $E2E_LOGS/drop.log)"
added() { [[ -d "$skins/blue (2)" ]] && ok_enabled; }
wait_until 30 "the skin added as \"blue (2)\" with OK enabled" added
contents "$(built_skin blue)" >"$E2E_LOGS/skin-built"
contents "$skins/blue (2)" >"$E2E_LOGS/skin-added"
expect_same "the added skin is not the packed one" "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-added"
press alt+e
expect_exit_status 0
e2e_pass
