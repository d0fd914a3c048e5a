# shellcheck shell=bash
# Shared steps of the runs under Wine: a private Xvfb, a copy of the run's
# ready Wine prefix (QS_WINEPREFIX, made once by tools/windows/wine-prefix.sh)
# in a temp folder, and waiting for a window by its title. A failed step ends
# the run through win_fail, which keeps the temp folder and names it.
set -Eeuo pipefail

WIN_T0=$SECONDS
WIN_DONE=0
XVFB_PID=
WIN_APP_PID=

say() { printf '[%3ds] %s\n' "$((SECONDS - WIN_T0))" "$*"; }

win_fail() {
    printf '[%3ds] FAIL: %s\n' "$((SECONDS - WIN_T0))" "$*" >&2
    [[ $BASHPID == "$$" ]] || exit 1
    if [[ -n ${DISPLAY:-} && -n $XVFB_PID ]]; then
        import -window root "$WIN_TMP/at-failure.png" 2>/dev/null &&
            printf 'screen at the failure: %s\n' "$WIN_TMP/at-failure.png" >&2
    fi
    exit 1
}

win_cleanup() {
    local status=$?
    trap - EXIT ERR TERM INT
    set +e
    [[ -n $WIN_APP_PID ]] && kill "$WIN_APP_PID" 2>/dev/null
    # Ends every process of this prefix, and its wineserver, at once.
    [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] && wineserver -k 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    if ((status == 0 && WIN_DONE)); then
        rm -rf "$WIN_TMP"
    else
        echo "kept for a look: $WIN_TMP" >&2
    fi
    exit "$status"
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || win_fail "gave up waiting ${limit} s for $what"
        sleep 0.1
    done
}

xvfb_ready() {
    kill -0 "$XVFB_PID" 2>/dev/null || win_fail "Xvfb did not start (see $WIN_TMP/xvfb.log)"
    [[ -s $WIN_TMP/display ]]
}

# win_init: the temp folder, the prefix copy (drive C: at $WIN_C) and Xvfb.
win_init() {
    local tool
    for tool in Xvfb xdotool import wine wineserver; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (tools/windows/deps.sh)" >&2 && exit 1; }
    done
    : "${QS_WINEPREFIX:?set QS_WINEPREFIX to the ready Wine prefix (tools/windows/wine-prefix.sh)}"
    [[ -f $QS_WINEPREFIX/.qs-ready ]] || { echo "not a ready prefix: $QS_WINEPREFIX" >&2 && exit 1; }
    WIN_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qs-win.XXXXXX")
    trap win_cleanup EXIT
    trap 'win_fail "interrupted"' TERM INT
    . "$(dirname "${BASH_SOURCE[0]}")/../../tools/windows/wine-prefix.sh"
    cp -a "$QS_WINEPREFIX" "$WIN_TMP/prefix"
    qs_wine_env "$WIN_TMP/prefix"
    WIN_C=$WINEPREFIX/drive_c
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset \
        >"$WIN_TMP/display" 2>"$WIN_TMP/xvfb.log" &
    XVFB_PID=$!
    wait_until 20 "Xvfb to report its display" xvfb_ready
    DISPLAY=":$(tr -d '[:space:]' <"$WIN_TMP/display")"
    export DISPLAY
}

# The X window with exactly this title, once it is mapped.
window_of() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# wait_window TITLE [SECONDS]: sets WIN_WINDOW; a cold Wine start takes seconds.
wait_window() {
    local title=$1 limit=${2:-60}
    has_window() { WIN_WINDOW=$(window_of "$title") && [[ -n $WIN_WINDOW ]]; }
    wait_until "$limit" "a window titled '$title'" has_window
}

win_pass() {
    WIN_DONE=1
    say "PASS"
}
