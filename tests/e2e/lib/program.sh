# shellcheck shell=bash
# The program: started, waited for, driven by keys and clicks, seen in shots. Sourced by lib/all.sh.

# --- the program ---------------------------------------------------------

# start_app <working folder> <program> [scale factor]: with a factor, under
# QT_SCALE_FACTOR, and the first paint is looked for at scaled coordinates.
start_app() {
    local scale=${3:-1}
    say "starting $2 in $1${3:+ at scale $3}"
    (
        cd "$1"
        export WINEPREFIX=$E2E_PREFIX QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$E2E_TMP/runtime
        export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
        # The Windows build has its own platform plugin only.
        ((E2E_WINDOWS)) && unset QT_QPA_PLATFORM
        [[ -z ${3:-} ]] || export QT_SCALE_FACTOR=$3
        unset WAYLAND_DISPLAY
        exec "${E2E_RUN_AS[@]}" "$2"
    ) >"$E2E_LOGS/app.log" 2>&1 &
    APP_PID=$!
    wait_until 30 "the window \"$E2E_TITLE\"" main_window_shown
    say "window $APP_WIN is up"
    # White where only the window's background is: the first paint is done.
    wait_until 10 "the first paint" \
        pixel_is start $((BACKGROUND_X * scale)) $((BACKGROUND_Y * scale)) "$WINDOW_WHITE"
}

app_running() { kill -0 "$APP_PID" 2>/dev/null; }

expect_running() { app_running || fail "the program ended (see $E2E_LOGS/app.log)"; }

# Visible windows titled as the program's caption.
titled_windows() { xdotool search --onlyvisible --name "^$E2E_TITLE\$" 2>/dev/null || true; }

main_window_shown() {
    app_running || fail "the program ended before its window appeared"
    local w
    for w in $(titled_windows); do
        xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' && continue
        [[ " ${E2E_OTHER_WINS[*]} " == *" $w "* ]] && continue
        APP_WIN=$w
        return 0
    done
    return 1
}

# Waits for the program to end: wait_exit <seconds>, sets APP_STATUS.
wait_exit() {
    wait_until "$1" "the program to end" eval '! app_running'
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=
    say "the program ended with status $APP_STATUS"
}

expect_exit_status() {
    wait_exit "${2:-15}"
    ((APP_STATUS == $1)) || fail "exit status $APP_STATUS, expected $1"
}

# --- input and screen ----------------------------------------------------

press() {
    say "keys: $*"
    timeout 10 xdotool windowfocus --sync "$APP_WIN" key --delay 60 "$@" ||
        fail "could not type $* into the window"
}

# click <x> <y> [count]: window-relative logical pixels.
click() {
    say "click${3:+ x$3} at $1,$2"
    timeout 10 xdotool mousemove --window "$APP_WIN" "$1" "$2" click --repeat "${3:-1}" --delay 80 1 ||
        fail "could not click at $1,$2"
}

# shot <name>: the window into shots/<name>.png. import waits for ever on a
# window that goes away while it reads it.
shot() { timeout 10 import -window "${2:-$APP_WIN}" "$E2E_SHOTS/$1.png"; }

# pixel <name> <x> <y>: RRGGBB of a saved shot.
pixel() { convert "$E2E_SHOTS/$1.png" -format "%[hex:u.p{$2,$3}]" info:; }

# pixel_is <name> <x> <y> <RRGGBB>: shoots the window again and compares.
pixel_is() {
    shot "$1" || return 1
    [[ $(pixel "$1" "$2" "$3") == "$4" ]]
}

# crop <name> <w>x<h>+<x>+<y> <out name>
crop() { convert "$E2E_SHOTS/$1.png" -crop "$2" +repage "$E2E_SHOTS/$3.png"; }

same_picture() { [[ $(compare -metric AE "$E2E_SHOTS/$1.png" "$E2E_SHOTS/$2.png" null: 2>&1) == 0 ]]; }

