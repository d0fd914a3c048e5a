# shellcheck shell=bash
# Shared steps of the end-to-end runs: a private Xvfb, a fresh Wine-style
# prefix in a temp folder, the built quvex-skins started in it and driven with
# xdotool the way a user would, and checks on screenshots and on the files.
#
# A scenario script starts with
#   source "$(dirname "$0")/lib/all.sh"
#   e2e_init "$@"          # <program> <resources dir> [variant]
# and ends with e2e_pass. Any failed step ends the run through fail(): the
# temp folder (screenshots, program log, file lists) is then kept and named.
# lib/window.sh, sourced by lib/all.sh, knows where the chooser's controls are.
#
# Qt ignores synthetic key events sent to a window (xdotool key --window), so
# keys go through the focus, as a user's would.
set -Eeuo pipefail

readonly E2E_TITLE="QUVEX Skins"
# The whole run ends before CTest's own timeout, so our trap still cleans up.
# Every step waits for its own condition; this only ends a run that hangs,
# with room for the slowest: a FAT drive's killed applies start the program
# four times through fusefat, 80 s in all on a loaded machine.
readonly E2E_DEADLINE=${E2E_DEADLINE:-150}
E2E_T0=$SECONDS
E2E_DONE=0
XVFB_PID=
APP_PID=
APP_WIN=
WATCHDOG_PID=
# Commands the clean-up runs once the program has ended (unmounting drives).
E2E_CLEANUPS=()
# Runs with two programs: the other one's process and window (see other_app).
E2E_OTHER_PIDS=()
E2E_OTHER_WINS=()
STRACE_PID=
# A command the program is started through, e.g. to run it as another user,
# or Wine for the Windows build (E2E_WINDOWS=1, see tests/windows/).
E2E_RUN_AS=()
E2E_WINDOWS=${E2E_WINDOWS:-0}

say() { printf '[%3ds] %s\n' "$((SECONDS - E2E_T0))" "$*"; }

fail() {
    printf '[%3ds] FAIL: %s\n' "$((SECONDS - E2E_T0))" "$*" >&2
    # In a command substitution only that subshell ends; the caller fails next.
    [[ $BASHPID == "$$" ]] || exit 1
    if [[ -n ${DISPLAY:-} && -n $XVFB_PID ]]; then
        import -window root "$E2E_SHOTS/at-failure.png" 2>/dev/null &&
            printf 'screen at the failure: %s\n' "$E2E_SHOTS/at-failure.png" >&2
    fi
    app_threads >&2
    exit 1
}

# Where each thread of the program is, to tell a blocked window from a slow
# machine: name, state, the kernel function it waits in, its kernel stack.
app_threads() {
    [[ -n ${APP_PID:-} && -d /proc/$APP_PID/task ]] || return 0
    local t
    for t in /proc/"$APP_PID"/task/*; do
        printf 'thread %s %s: state %s, waits in %s\n' "${t##*/}" "$(cat "$t/comm" 2>/dev/null)" \
            "$(awk '{print $3}' "$t/stat" 2>/dev/null)" "$(cat "$t/wchan" 2>/dev/null)"
        sed 's/^/    /' "$t/stack" 2>/dev/null | head -8
    done
}

e2e_cleanup() {
    local status=$? pid i
    trap - EXIT ERR TERM INT
    set +e
    if [[ -n $APP_PID ]]; then
        kill "$APP_PID" 2>/dev/null
        kill -CONT "$APP_PID" 2>/dev/null # a run may have stopped it
        for ((i = 0; i < 20; i++)); do
            kill -0 "$APP_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$APP_PID" 2>/dev/null
    fi
    for pid in $STRACE_PID "${E2E_OTHER_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
    done
    for pid in $XVFB_PID $WATCHDOG_PID; do kill "$pid" 2>/dev/null; done
    # A killed program cannot end while a medium it waits on is stopped.
    if declare -F resume_media >/dev/null; then resume_media; fi
    wait 2>/dev/null
    for i in "${E2E_CLEANUPS[@]}"; do "$i"; done
    # 77: skipped, as CTest is told.
    if (((status == 0 || status == 77) && E2E_DONE)); then
        rm -rf "$E2E_TMP"
        exit "$status"
    fi
    if [[ -s $E2E_LOGS/app.log ]]; then
        printf -- '--- program output (%s) ---\n' "$E2E_LOGS/app.log" >&2
        tail -n 40 "$E2E_LOGS/app.log" >&2
    fi
    printf 'kept for inspection: %s\n' "$E2E_TMP" >&2
    ((status)) || status=1
    exit "$status"
}

# <program> <resources dir> [variant]
e2e_init() {
    (($# >= 2)) || { echo "usage: $0 <quvex-skins> <resources dir> [variant]" >&2 && exit 2; }
    E2E_PROGRAM=$1
    E2E_RESOURCES=$2
    E2E_VARIANT=${3:-}
    local tool
    for tool in Xvfb xdotool xprop import convert compare sha256sum; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (tools/install-deps.sh)" >&2 && exit 1; }
    done
    [[ -x $E2E_PROGRAM ]] || { echo "not built: $E2E_PROGRAM" >&2 && exit 1; }
    [[ -f $E2E_RESOURCES/skins.zip && -d $E2E_RESOURCES/skins/quvex ]] ||
        { echo "skin pack not built in $E2E_RESOURCES (target qs_skin_pack)" >&2 && exit 1; }

    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qs-e2e.XXXXXX")
    E2E_WORLD=$E2E_TMP/world # everything the program may see: prefix and drives
    E2E_PREFIX=$E2E_WORLD/prefix
    E2E_SHOTS=$E2E_TMP/shots
    E2E_LOGS=$E2E_TMP/logs
    mkdir -p "$E2E_PREFIX/dosdevices" "$E2E_WORLD/drives" "$E2E_SHOTS" "$E2E_LOGS" "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    trap e2e_cleanup EXIT
    trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR
    trap 'fail "the run took longer than ${E2E_DEADLINE}s"' TERM INT
    local me=$$
    (
        for ((i = 0; i < E2E_DEADLINE; i++)); do
            sleep 1
            kill -0 "$me" 2>/dev/null || exit 0
        done
        kill -TERM "$me"
    ) >/dev/null 2>&1 &
    WATCHDOG_PID=$!
    start_xvfb
}

e2e_pass() {
    E2E_DONE=1
    say "PASS $(basename "$0" .sh) ${E2E_VARIANT} in $((SECONDS - E2E_T0))s"
}

# Polls a command until it succeeds: wait_until <seconds> <what> <command...>
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || fail "waited ${seconds}s for: $what"
        sleep 0.1
    done
}

xvfb_ready() {
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start (see $E2E_LOGS/xvfb.log)"
    [[ -s $E2E_LOGS/display ]]
}

start_xvfb() {
    Xvfb -displayfd 1 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        >"$E2E_LOGS/display" 2>"$E2E_LOGS/xvfb.log" &
    XVFB_PID=$!
    wait_until 20 "Xvfb to report its display" xvfb_ready
    DISPLAY=":$(tr -d '[:space:]' <"$E2E_LOGS/display")"
    export DISPLAY
}

