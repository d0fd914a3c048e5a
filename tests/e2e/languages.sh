#!/usr/bin/env bash
# The program in its user's language, seen through a screen reader's AT-SPI
# client: started with LANG set and nothing else, its controls, a failure's
# message box, the About panel, the progress dialog of an apply (Cancel
# is Qt's place, our word) and Ctrl+O's file dialog (Open and Cancel are
# Qt's own words, from Qt's catalogue) speak the language; the caption stays
# "QUVEX Skins"; Alt with the language's letter of Exit ends the program.
# The window, the About panel, the message box, the progress dialog and the
# file dialog are
# kept as screenshots in the test's folder, languages-<variant>/.
#   de  LANG=de_DE.UTF-8
#   fr  LANG=fr_FR.UTF-8
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
# shellcheck source=lib/processes.sh
source "$(dirname "$0")/lib/processes.sh"
own_session_bus "$@"
e2e_init "$@"

case $E2E_VARIANT in
de)
    lang=de_DE.UTF-8 exit_key=alt+b
    children=("combo box 'Laufwerk'" "list 'Ordner'" "push button 'OK'" "push button 'Beenden'"
        "image 'Skin-Vorschau'" "push button 'Über'" "panel 'Über QUVEX Skins'")
    about=("label 'Über...'" "label 'Skins für QUVEX'" "label 'Version 2'"
        "push button 'Über schließen'" "image 'Porträt'")
    failure=("Laufwerk e: ist nicht verfügbar." "Gerät nicht verfügbar: E:\\ (der Ordner des Laufwerks fehlt oder ist nicht lesbar)")
    applying="blue wird angewendet" cancel=Abbrechen about_name=Über close_name="Über schließen"
    file_dialog="Skins aus ZIP-Archiven hinzufügen" open=Öffnen filter="Skin-Archive (*.zip *.ZIP *.Zip)"
    ;;
fr)
    lang=fr_FR.UTF-8 exit_key=alt+q
    children=("combo box 'Lecteur'" "list 'Dossiers'" "push button 'OK'" "push button 'Quitter'"
        "image 'Aperçu de l'habillage'" "push button 'À propos'" "panel 'À propos de QUVEX Skins'")
    about=("label 'À propos...'" "label 'Habillages pour QUVEX'" "label 'Version 2'"
        "push button 'Fermer À propos'" "image 'Portrait'")
    failure=("Le lecteur e: n'est pas disponible." "Périphérique indisponible : E:\\ (le dossier du lecteur est absent ou illisible)")
    applying="Application de blue" cancel=Annuler about_name="À propos" close_name="Fermer À propos"
    file_dialog="Ajouter des habillages depuis des archives ZIP" open=Ouvrir
    filter="Archives d'habillages (*.zip *.ZIP *.Zip)"
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
# Only LANG says the language, as on a plain desktop.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=$lang
keep=$PWD/languages-$E2E_VARIANT
# The file dialog opens in the home folder: a fresh one.
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
mkdir -p "$XDG_CONFIG_HOME"
rm -rf "$keep"

add_drive c
add_drive d
add_drive_not_ready e
put_simulator_on_d
start_accessibility_bus
start_app "$(drive c)" "$skins/quvex-skins"
shot window
atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the window"
atspi names || fail "a control a user meets has no name (see $E2E_LOGS/tree)"
grep -q "^  frame 'QUVEX Skins' " "$E2E_LOGS/tree" || fail "the window is not a frame named \"QUVEX Skins\""
for control in "${children[@]}"; do
    grep -qF "    $control (" "$E2E_LOGS/tree" || fail "no $control in the window (see $E2E_LOGS/tree)"
done

# Down on the drive list, which has the focus, picks E:, which has no medium.
press Down
wait_dialog message
atspi tree >"$E2E_LOGS/message-tree" || fail "the AT-SPI client could not read the message box"
for words in "${failure[@]}"; do
    grep -qF "$words" "$E2E_LOGS/message-tree" || fail "the message box does not say \"$words\" (see $E2E_LOGS/message-tree)"
done
dismiss_dialog
expect_running

atspi press "push button" "$about_name" || fail "Press on $about_name failed"
wait_until 10 "the About panel on screen" pixel_is about "$BACKGROUND_X" "$BACKGROUND_Y" "$PANEL_GREY"
atspi tree >"$E2E_LOGS/about-tree"
for control in "${about[@]}"; do
    grep -qF "$control (" "$E2E_LOGS/about-tree" || fail "no $control in the About panel (see $E2E_LOGS/about-tree)"
done
atspi press "push button" "$close_name" || fail "Press on $close_name failed"
wait_until 10 "the About panel to close" pixel_is about-closed "$BACKGROUND_X" "$BACKGROUND_Y" "$WINDOW_WHITE"

# An apply held at its first rename, long enough to look at its dialog.
snapshot "$bmps" >"$E2E_LOGS/bmps-before"
press Tab Down Return
wait_until 10 "OK to be enabled by opening blue" ok_enabled
delay_at rename 1 60000000
press alt+o
progress_win=
progress_shown() {
    progress_win=$(xdotool search --onlyvisible --name "^$applying\$" 2>/dev/null | head -n 1)
    [[ -n $progress_win ]]
}
wait_until 10 "the progress dialog \"$applying\"" progress_shown
shot progress "$progress_win"
cancel_found() { atspi find "push button" "$cancel" >/dev/null 2>&1; }
wait_until 20 "AT-SPI to find the progress dialog's \"$cancel\"" cancel_found
atspi press "push button" "$cancel" || fail "AT-SPI could not press $cancel"
cancel_disabled() { atspi state "push button" "$cancel" enabled no >/dev/null 2>&1; }
wait_until 5 "$cancel to be disabled once pressed" cancel_disabled
release_strace
progress_gone() { ! progress_shown; }
wait_until 20 "the progress dialog to go away" progress_gone
expect_running
snapshot "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "the cancelled apply changed the bitmap folder" "$E2E_LOGS/bmps-before" "$E2E_LOGS/bmps-after"

press ctrl+o
file_dialog_named() { atspi find dialog "$file_dialog" >/dev/null 2>&1; }
wait_until 15 "the file dialog \"$file_dialog\"" file_dialog_named
atspi tree >"$E2E_LOGS/file-dialog-tree"
for button in "$open" "$cancel"; do
    grep -qF "push button '$button' (" "$E2E_LOGS/file-dialog-tree" ||
        fail "no push button '$button' in the file dialog (see $E2E_LOGS/file-dialog-tree)"
done
grep -qF "combo box '$filter' (" "$E2E_LOGS/file-dialog-tree" ||
    fail "the file type box does not read \"$filter\" (see $E2E_LOGS/file-dialog-tree)"
# xdotool matches a title's bytes: up to its first letter beyond ASCII.
file_title="^${file_dialog%%[^ -~]*}"
file_win=$(xdotool search --onlyvisible --name "$file_title" | head -n 1)
[[ -n $file_win ]] || fail "the file dialog has no window"
shot file-dialog "$file_win"
timeout 10 xdotool windowfocus --sync "$file_win" key Escape || fail "could not press Escape"
file_dialog_gone() { [[ -z $(xdotool search --onlyvisible --name "$file_title" 2>/dev/null) ]]; }
wait_until 10 "the file dialog to close" file_dialog_gone

press "$exit_key"
expect_exit_status 0
mkdir -p "$keep"
cp "$E2E_SHOTS"/{window,message,about,progress,file-dialog}.png "$keep/"
say "screenshots in $keep"
e2e_pass
