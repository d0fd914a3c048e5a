#!/usr/bin/env bash
# Two choosers at once on one simulator. The first opens blue, the second
# ivory. The first presses OK and stalls half-way (SIGSTOP as it enters its
# third rename: some bitmaps moved aside, the rest not). The second presses
# OK meanwhile: it is refused with a message box and stays open. The first,
# let go, ends with 0 and the bitmap folder holds exactly blue's bitmaps over
# the old ones, no mix. The second, OK again, then applies ivory over that.
# The variant, when given, is the file system of D: (see mounts.sh): the
# lock must hold there too.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/processes.sh
source "$(dirname "$0")/lib/processes.sh"
e2e_init "$@"

add_drive c
if [[ -n $E2E_VARIANT ]]; then
    mount_drive d "$E2E_VARIANT"
else
    add_drive d
fi
put_simulator_on_d

start_on_blue
first_pid=$APP_PID first_win=$APP_WIN
other_app

start_app "$(drive c)" "$skins/quvex-skins"
press Tab Down Down Return
wait_until 10 "OK to be enabled by opening ivory" ok_enabled
second_pid=$APP_PID second_win=$APP_WIN

expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-blue"
switch_app "$first_pid" "$first_win"
# t is also each stop at a traced call: the stop must be the signal's.
stalled() { grep -q SIGSTOP "$E2E_LOGS/strace.log" && [[ $(process_state "$APP_PID") == [Tt] ]]; }
signal_at rename 3 SIGSTOP
press alt+o
wait_until 10 "the first chooser to stall in its apply (a refused apply never gets there)" stalled
release_strace
[[ $(process_state "$APP_PID") == T ]] || fail "the first chooser did not stay stopped"
[[ -n $(find "$bmps" -name '.*' -print -quit) ]] ||
    fail "the first chooser stopped before its apply touched the bitmap folder"
say "the first chooser is stopped half-way: $(find "$bmps" -name '.*' -printf '%f ')"

switch_app "$second_pid" "$second_win"
press alt+o
wait_dialog refused
dismiss_dialog
expect_running

switch_app "$first_pid" "$first_win"
kill -CONT "$APP_PID"
expect_exit_status 0
contents "$E2E_TMP/expected-blue" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after-first"
expect_same "the stalled apply did not end with exactly blue's bitmaps" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after-first"

switch_app "$second_pid" "$second_win"
expected_after_apply "$bmps" "$skins/ivory" "$E2E_TMP/expected-ivory"
press alt+o
expect_applied
contents "$E2E_TMP/expected-ivory" >"$E2E_LOGS/bmps-expected"
contents "$bmps" >"$E2E_LOGS/bmps-after-second"
expect_same "the second apply did not end with exactly ivory's bitmaps" \
    "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after-second"
e2e_pass
