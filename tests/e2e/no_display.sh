#!/usr/bin/env bash
# A start that can have no window: the program says on stderr which display
# it could not reach and ends with status 1, never with Qt's abort (134).
#   unset    DISPLAY is not set
#   refused  DISPLAY names a display no server listens on
#   full     the X server is at its client limit and refuses the connection
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
put_pack "$(drive c)"
rm -rf "$skins/quvex"

# A second server that takes only 64 clients, filled up with idle ones;
# sets DISPLAY to it.
fill_a_server() {
    local server=$E2E_TMP/full-server
    Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp -noreset -maxclients 64 \
        >"$server.display" 2>"$server.log" &
    E2E_OTHER_PIDS+=("$!")
    wait_until 20 "the second Xvfb to report its display" test -s "$server.display"
    DISPLAY=":$(tr -d '[:space:]' <"$server.display")"
    local n
    for ((n = 1; n <= 80; n++)); do
        xprop -root WM_NAME >/dev/null 2>&1 || break
        # -spy keeps its connection; its first line says it is connected.
        xprop -root -spy WM_NAME >"$server.client-$n" 2>&1 &
        E2E_OTHER_PIDS+=("$!")
        wait_until 10 "idle client $n to connect" test -s "$server.client-$n"
    done
    ! xprop -root WM_NAME >/dev/null 2>&1 || fail "the server still takes clients after $n"
    say "the server on $DISPLAY refuses clients after $((n - 1)) idle ones"
}

case $E2E_VARIANT in
unset)
    unset DISPLAY
    expected="DISPLAY is not set"
    ;;
refused)
    # -displayfd hands out the lowest free numbers; this one is never reached.
    DISPLAY=:65000
    [[ ! -e /tmp/.X11-unix/X65000 ]] || fail "a server listens on $DISPLAY"
    expected="DISPLAY=$DISPLAY"
    ;;
full)
    fill_a_server
    expected="DISPLAY=$DISPLAY"
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac

say "starting $skins/quvex-skins with ${DISPLAY:+DISPLAY=}${DISPLAY:-no DISPLAY}"
(
    cd "$(drive c)"
    export WINEPREFIX=$E2E_PREFIX QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$E2E_TMP/runtime
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    exec "$skins/quvex-skins"
) >"$E2E_LOGS/app.log" 2>&1 &
APP_PID=$!
wait_exit 30
((APP_STATUS != 134)) || fail "the program aborted (status 134)"
((APP_STATUS == 1)) || fail "exit status $APP_STATUS, expected 1"
grep -Fq "QUVEX Skins: Device unavailable (no window can be shown ($expected): " "$E2E_LOGS/app.log" ||
    fail "stderr does not say that no window can be shown ($expected)"
# Nothing was begun that a later start would have to clean up.
[[ ! -e $skins/quvex ]] || fail "the pack was unpacked by a start that had no window"
e2e_pass
