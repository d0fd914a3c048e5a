#!/usr/bin/env bash
# The program started again and again on one prefix, each time shown and
# closed with Alt+E: every start must show its window and end with 0. The
# variant is the number of starts (a few hundred when hunting a rare fault,
# with E2E_DEADLINE raised to match).
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

[[ $E2E_VARIANT =~ ^[0-9]+$ ]] || fail "the variant is the number of starts"
add_drive c
add_drive d
put_simulator_on_d
# The pack lies in the folder the program starts in; the first start
# unpacks it, since the skins folder has no "quvex" yet.
put_pack "$(drive c)"
rm -rf "$skins/quvex"
for ((n = 1; n <= E2E_VARIANT; n++)); do
    start_app "$(drive c)" "$skins/quvex-skins"
    press alt+e
    wait_exit 15
    ((APP_STATUS == 0)) || fail "start $n of $E2E_VARIANT ended with status $APP_STATUS"
done
expect_pack_unpacked "$skins"
e2e_pass
