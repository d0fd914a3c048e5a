# shellcheck shell=bash
# The Windows program's world for the runs of tests/e2e/lib/: the run's
# ready Wine prefix (QS_WINEPREFIX) copied in as the program's prefix, with
# drive C: at $C, the program started through Wine, and the prefix's
# processes and wineserver ended with the run.

stop_wine() { WINEPREFIX=$E2E_PREFIX wineserver -k 2>/dev/null; }

wine_world() {
    : "${QS_WINEPREFIX:?set QS_WINEPREFIX to a ready prefix (tools/windows/wine-prefix.sh)}"
    [[ -f $QS_WINEPREFIX/.qs-ready ]] || fail "not a ready Wine prefix: $QS_WINEPREFIX"
    rm -rf "$E2E_PREFIX"
    cp -a "$QS_WINEPREFIX" "$E2E_PREFIX"
    C=$E2E_PREFIX/drive_c
    # shellcheck source=../../tools/windows/wine-prefix.sh
    . "$(dirname "${BASH_SOURCE[0]}")/../../tools/windows/wine-prefix.sh"
    qs_wine_env "$E2E_PREFIX"
    E2E_RUN_AS=(wine)
    E2E_CLEANUPS+=(stop_wine)
}

# put_windows_program <skins folder>: the exe and a skins.ini naming bmps
# and skins, as a user installs them.
put_windows_program() {
    mkdir -p "$1"
    cp "$E2E_PROGRAM" "$1/quvex-skins.exe"
    printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\n' >"$1/skins.ini"
}

# The simulator as a user installs it on C:: C:\quvex\bmps, C:\quvex\skins with
# the program, skins.ini and the skins given (the pack is then not unpacked);
# sets sim, bmps and skins.
put_simulator_on_c() {
    sim=$C/quvex
    bmps=$sim/bmps
    skins=$sim/skins
    put_bitmaps "$bmps"
    put_windows_program "$skins"
    (($# == 0)) || put_skins "$skins" "$@"
}

# hold_bitmap NAME: another program (QS_HOLD_FILE) holds C:\quvex\bmps\NAME
# as a virus scanner or an image editor does, until release_bitmap.
hold_bitmap() {
    [[ -f ${QS_HOLD_FILE:-} ]] || fail "QS_HOLD_FILE names no helper: ${QS_HOLD_FILE:-}"
    (cd "$C" && exec wine "$QS_HOLD_FILE" "C:\\quvex\\bmps\\$1" 'C:\release') \
        >"$E2E_LOGS/holder.log" 2>&1 &
    HOLDER_PID=$!
    E2E_OTHER_PIDS+=("$HOLDER_PID")
    holding() { grep -q '^held' "$E2E_LOGS/holder.log"; }
    wait_until 30 "the other program to hold $1" holding
}

release_bitmap() {
    touch "$C/release"
    wait_until 10 "the other program to end" eval '! kill -0 "$HOLDER_PID" 2>/dev/null'
}

# Where both runs with a held bitmap begin: the simulator on C: with blue and
# two more skins, its state kept in sim-before, the face held by another
# program, blue opened by keyboard and OK pressed.
press_ok_with_the_face_held() {
    put_simulator_on_c blue ivory quvex
    snapshot "$sim" >"$E2E_LOGS/sim-before"
    hold_bitmap ti59-6.bmp
    start_app "$C" "$skins/quvex-skins.exe"
    press Tab Down Return
    wait_until 10 "OK to be enabled by opening blue" ok_enabled
    press alt+o
}

# expect_message <line>...: the message box up (DIALOG_WIN) holds these
# lines (a "*" stands for any text). Its words are copied as a user copies
# them, Ctrl+C, and read from the clipboard (QS_CLIPBOARD_TEXT) into
# logs/message.txt.
expect_message() {
    [[ -f ${QS_CLIPBOARD_TEXT:-} ]] || fail "QS_CLIPBOARD_TEXT names no helper: ${QS_CLIPBOARD_TEXT:-}"
    timeout 10 xdotool windowfocus --sync "$DIALOG_WIN" key ctrl+c || fail "could not copy the message"
    copied() {
        (cd "$C" && wine "$QS_CLIPBOARD_TEXT") 2>"$E2E_LOGS/clipboard.log" | tr -d '\r' \
            >"$E2E_LOGS/message.txt" && grep -q "$E2E_TITLE" "$E2E_LOGS/message.txt"
    }
    wait_until 20 "the message's words on the clipboard" copied
    local line pattern text found
    for line in "$@"; do
        pattern=${line//\\/\\\\} # a Windows path's "\" stands for itself
        found=0
        while IFS= read -r text; do
            # shellcheck disable=SC2053 # the line is a pattern: "*" is any text
            [[ $text == $pattern ]] && found=1
        done <"$E2E_LOGS/message.txt"
        ((found)) || fail "the message box has no line \"$line\" (see $E2E_LOGS/message.txt)"
    done
}
