#!/usr/bin/env bash
# OK while the simulator runs under Wine: a small program (QS_HOLD_FILE,
# holding its own settings file) copied to C:\quvex\calc.exe and started
# from there. The apply goes ahead, and before the program ends a message
# box says that the simulator shows the new look once it is restarted (read
# through the clipboard, QS_CLIPBOARD_TEXT). Enter ends the program with 0. Once the simulator has
# ended, OK applies and the program ends without a word.
#   simulator_running.sh <quvex-skins.exe> <resources dir>
export E2E_WINDOWS=1
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
wine_world
[[ -f ${QS_HOLD_FILE:-} ]] || fail "QS_HOLD_FILE names no helper: ${QS_HOLD_FILE:-}"
readonly RESTART="The skin was applied. The simulator is running: it shows the new look once it is restarted."
put_simulator_on_c blue ivory quvex

cp "$QS_HOLD_FILE" "$sim/calc.exe"
printf '[calc]\r\n' >"$sim/calc.ini"
say "the simulator starts from C:\\quvex"
(cd "$C/quvex" && exec wine 'C:\quvex\calc.exe' 'C:\quvex\calc.ini' 'C:\quvex\calc.end') \
    >"$E2E_LOGS/simulator.log" 2>&1 &
SIMULATOR_PID=$!
E2E_OTHER_PIDS+=("$SIMULATOR_PID")
wait_until 30 "the simulator to run" grep -q '^held' "$E2E_LOGS/simulator.log"

# The skins folder's first folder, as the directory list shows it.
first_folder() {
    find "$skins" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' |
        awk '{ print toupper($0) "\t" $0 }' | LC_ALL=C sort | head -n 1 | cut -f2
}

# apply_first_skin <round>: the program started, its first skin opened, OK.
apply_first_skin() {
    expected_after_apply "$bmps" "$skins/$(first_folder)" "$E2E_TMP/expected-$1"
    contents "$E2E_TMP/expected-$1" >"$E2E_LOGS/bmps-expected-$1"
    start_app "$C" "$skins/quvex-skins.exe"
    press Tab Down Return
    wait_until 10 "OK to be enabled by opening $(first_folder)" ok_enabled
    press alt+o
}
apply_first_skin running
wait_dialog restart
expect_message "$RESTART"
contents "$bmps" >"$E2E_LOGS/bmps-during"
expect_same "the skin was not applied before the message" "$E2E_LOGS/bmps-expected-running" \
    "$E2E_LOGS/bmps-during"
dismiss_dialog
expect_exit_status 0

say "the simulator ends; OK again"
touch "$sim/calc.end"
wait_until 10 "the simulator to end" eval '! kill -0 "$SIMULATOR_PID" 2>/dev/null'
rm "$sim/calc.end"
apply_first_skin none
expect_applied
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "OK without the simulator did not apply" "$E2E_LOGS/bmps-expected-none" \
    "$E2E_LOGS/bmps-after"
e2e_pass
