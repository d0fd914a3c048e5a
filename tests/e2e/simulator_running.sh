#!/usr/bin/env bash
# OK while the simulator runs: a program started from its base folder, as
# Wine shows one (its command line names D:\Calc\quvex\calc-<n>.exe). The
# apply goes ahead, and before the program ends a message box, read through
# AT-SPI, says that the simulator shows the new look once it is restarted;
# Enter ends the program with 0. When nothing runs from there the program
# ends after OK without a word.
#   running  the simulator runs
#   none     it does not
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"

readonly RESTART="The simulator is running: it shows the new look once it is restarted."
add_drive c
add_drive d
put_simulator_on_d
# A name of this run's own: a run beside it has a D:\Calc\quvex of its own.
exe=calc-$$.exe
printf 'MZ' >"$sim/$exe"
case $E2E_VARIANT in
running)
    (exec -a "D:\\Calc\\quvex\\$exe" sleep 170) &
    E2E_OTHER_PIDS+=("$!")
    ;;
none) ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-bmps"
contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"

start_accessibility_bus
start_on_blue
press alt+o
if [[ $E2E_VARIANT == none ]]; then
    expect_applied
else
    wait_dialog restart
    atspi tree >"$E2E_LOGS/message-tree" || fail "the AT-SPI client could not read the message box"
    grep -qF "$RESTART" "$E2E_LOGS/message-tree" ||
        fail "the message box does not say \"$RESTART\" (see $E2E_LOGS/message-tree)"
    # Applied before the message: the user only reads it.
    contents "$bmps" >"$E2E_LOGS/bmps-during"
    expect_same "blue was not applied before the message" "$E2E_LOGS/bmps-expected" \
        "$E2E_LOGS/bmps-during"
    dismiss_dialog
    expect_exit_status 0
fi
contents "$bmps" >"$E2E_LOGS/bmps-after"
expect_same "OK did not apply blue" "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
e2e_pass
