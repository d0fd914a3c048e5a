#!/usr/bin/env bash
# Adding skins from archives as a screen reader meets it, through a real
# AT-SPI client in a private session: Ctrl+O opens a dialog named for what
# it does, whose controls a user meets are all named; the archive typed in
# is refused with a message box that a screen reader reads as an alert
# naming the archive and the reason, with its button named; Return on it
# leaves the window as it was.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d blue quvex
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
mkdir -p "$HOME/Downloads" "$XDG_CONFIG_HOME"
# No bitmap: the archive's only file is text.
python3 - "$HOME/Downloads/notes.zip" <<'EOF'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1] + ".part", "w") as z:
    z.writestr("readme.txt", "no pictures in here")
os.rename(sys.argv[1] + ".part", sys.argv[1])
EOF

start_accessibility_bus
start_app "$(drive c)" "$skins/quvex-skins"
snapshot "$(drive d)" >"$E2E_LOGS/drive-before"

press ctrl+o
dialog_named() { atspi find dialog "Add skins from ZIP archives" >/dev/null 2>&1; }
wait_until 15 "the file dialog, by its accessible name" dialog_named
atspi tree >"$E2E_LOGS/tree-file-dialog"
atspi names || fail "a control of the file dialog has no name (see $E2E_LOGS/tree-file-dialog)"
# Keyboard users start in the name box; the filter says what is listed.
name_box_focused() { atspi state text "File name:" focused yes 2>/dev/null; }
wait_until 10 "the file name box to have the focus" name_box_focused
atspi find "combo box" "Skin archives (*.zip *.ZIP *.Zip)" >/dev/null ||
    fail "the file type box does not read the archives filter"
for button in Open Cancel; do
    atspi find "push button" "$button" >/dev/null || fail "no push button named $button in the file dialog"
done

file_dialog=$(xdotool search --onlyvisible --name '^Add skins from ZIP archives$' | head -n 1)
[[ -n $file_dialog ]] || fail "the file dialog has no window"
timeout 10 xdotool windowfocus --sync "$file_dialog" type --delay 30 '"notes.zip"' ||
    fail "could not type into the file dialog"
timeout 10 xdotool windowfocus --sync "$file_dialog" key Return || fail "could not press Return"
wait_dialog refused
atspi find alert "$E2E_TITLE" >/dev/null || fail "the message is not an alert titled \"$E2E_TITLE\""
said=$(atspi saying label "notes.zip") || fail "no label of the message names the archive"
[[ $said == *"notes.zip (it holds no bitmap"* ]] || fail "the message does not say why: $said"
# Its button has the focus, so Return answers it.
alert_ok_focused() {
    atspi tree >"$E2E_LOGS/tree-refusal" &&
        awk -v title="$E2E_TITLE" '
            $0 ~ "^  alert .?" title { inside = 1; next }
            /^  [^ ]/ { inside = 0 }
            inside && /push button .OK. \(.*focused/ { found = 1 }
            END { exit !found }' "$E2E_LOGS/tree-refusal"
}
wait_until 10 "the message's OK button focused" alert_ok_focused
atspi names || fail "a control of the message has no name (see $E2E_LOGS/tree-refusal)"
dismiss_dialog
expect_running
snapshot "$(drive d)" >"$E2E_LOGS/drive-after"
expect_same "the refused archive changed D:" "$E2E_LOGS/drive-before" "$E2E_LOGS/drive-after"
e2e_pass
