#!/usr/bin/env bash
# The Windows program under Wine in the user's language: Wine gives it the
# display language of LANG=de_DE.UTF-8, and the catalogues compiled into the
# exe speak it. Alt+E is then no button's key ("&Beenden"): the program runs
# on and opens Ctrl+O's file dialog, titled "Skins aus ZIP-Archiven
# hinzufügen"; Escape closes it and Alt+B ends the program with 0.
#   languages.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=de_DE.UTF-8
wine_world
put_simulator_on_c quvex blue

start_app "$C" "$skins/quvex-skins.exe"
shot window
# xdotool matches a title's bytes: up to its first letter beyond ASCII.
file_dialog="^Skins aus ZIP-Archiven hinzuf"
file_win=
file_dialog_shown() {
    file_win=$(xdotool search --onlyvisible --name "$file_dialog" 2>/dev/null | head -n 1)
    [[ -n $file_win ]]
}
file_dialog_gone() { ! file_dialog_shown; }
# Keys come in order: the dialog shows only if Alt+E left the program running.
press alt+e
press ctrl+o
wait_until 20 "the file dialog \"Skins aus ZIP-Archiven hinzufügen\"" file_dialog_shown
shot file-dialog "$file_win"
timeout 10 xdotool windowfocus --sync "$file_win" key Escape || fail "could not press Escape"
wait_until 10 "the file dialog to close" file_dialog_gone
press alt+b
expect_exit_status 0
e2e_pass
