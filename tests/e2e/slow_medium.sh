#!/usr/bin/env bash
# Long work on a slow medium: the simulator lies on a FAT stick (fusefat) on
# D:, and the skin blue is made large (40 bitmaps of 100 KB more), so an
# apply there takes seconds.
#   cancel      Alt+O, then the stick stops answering (its daemon stopped):
#               within about a second the progress dialog "Applying blue"
#               shows, the program answers an AT-SPI client, and Cancel is
#               pressed through it. Once the stick goes on, the dialog goes
#               away, the chooser stays open and the bitmap folder is byte
#               for byte as before.
#   close-box   the same, with the dialog's close box instead of Cancel.
#   escape      the same, with Esc typed into the dialog.
#   escape-window  the same, with Esc typed into the chooser's window behind
#               it, focused again as a click on it does.
#   completes   Alt+O on the running stick: the dialog shows, the apply
#               finishes, the program ends with 0 and the bitmap folder
#               holds blue's bitmaps over the old ones.
#   first-start the pack on D: and no quvex folder: the stick stops while
#               the first start unpacks it; the dialog "Unpacking skins.zip"
#               shows while the window does not; the program is killed then.
#               The next start unpacks the whole pack and leaves nothing of
#               ours behind.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
[[ ${3:-} == completes ]] || own_session_bus "$@"
e2e_init "$@"

add_drive c
# The program runs from this stick. Without kernel_cache every open of a
# file there drops that file's cached pages (measured with mincore), the
# running program's own code included, and a stopped stick then froze it
# at its next page of code whatever it did (both threads in filemap_fault).
E2E_FAT_OPTIONS=kernel_cache
mount_drive d fat

# Visible windows of the program titled <title>, other than the main one.
titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
PROGRESS_WIN=
progress_shown() { PROGRESS_WIN=$(titled "$1") && [[ -n $PROGRESS_WIN ]]; }
progress_gone() { [[ -z $(titled "$1") ]]; }
# No window of the chooser itself is on the screen.
no_main_window() { [[ -z $(titled "$E2E_TITLE") ]]; }

# wait_progress <title>: the dialog shows after half a second of work; the
# wait leaves room for a machine busy with other runs, and the log says when.
wait_progress() {
    local t0=$SECONDS
    wait_until 5 "the progress dialog \"$1\"" progress_shown "$1"
    say "progress dialog $PROGRESS_WIN is up after $((SECONDS - t0))s or less"
}

# A dialog just shown reaches the accessibility tree a moment later, longer
# on a busy machine; the stick stays stopped all the while.
bar_found() { atspi find "progress bar" "$1" >/dev/null 2>&1; }

cancel_disabled() { atspi state "push button" "Cancel" enabled no >/dev/null 2>&1; }

# Stops and cancels an apply of blue; the chooser stays and nothing changed.
cancelled_apply() {
    local how=$1
    start_accessibility_bus
    start_on_blue
    snapshot "$bmps" >"$E2E_LOGS/bmps-before"
    local daemon
    daemon=$(fuse_daemon d)
    # The stick stalls our file work, not the program's own code: any program
    # run from a stalled stick freezes at its next page of code not read yet,
    # so which pages an apply needs must not decide this run. All are read in.
    cat "$skins/quvex-skins" >/dev/null
    press alt+o
    stop_medium d "$daemon"
    wait_progress "Applying blue"
    shot progress "$PROGRESS_WIN"
    # A screen reader still gets answers while the stick is stopped.
    wait_until 20 "AT-SPI to find the progress bar \"Applying blue\" while the medium is stopped" \
        bar_found "Applying blue"
    case $how in
    cancel) atspi press "push button" "Cancel" || fail "AT-SPI could not press Cancel" ;;
    close-box) python3 "$(dirname "$0")/lib/close_box.py" "$PROGRESS_WIN" ;;
    escape)
        say "keys: Escape, into the dialog"
        timeout 10 xdotool windowfocus --sync "$PROGRESS_WIN" key Escape ||
            fail "could not type Escape into the dialog"
        ;;
    escape-window)
        local main
        main=$(titled "$E2E_TITLE")
        [[ -n $main ]] || fail "the chooser's window is not on the screen"
        say "keys: Escape, into the chooser's window $main behind the dialog"
        timeout 10 xdotool windowfocus --sync "$main" key Escape ||
            fail "could not type Escape into the chooser's window"
        ;;
    esac
    # Cancel asked: the dialog stays up, saying so, until the work is undone.
    wait_until 5 "Cancel to be disabled once pressed" cancel_disabled
    expect_running
    resume_media
    wait_until 20 "the progress dialog to go away" progress_gone "Applying blue"
    expect_running
    main_window_shown || fail "the chooser is not open after Cancel"
    dialog_shown && fail "a message box came with the Cancel"
    snapshot "$bmps" >"$E2E_LOGS/bmps-after"
    expect_same "the cancelled apply did not leave the bitmap folder as it was" \
        "$E2E_LOGS/bmps-before" "$E2E_LOGS/bmps-after"
    press alt+e
    expect_exit_status 0
}

completed_apply() {
    start_on_blue
    expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected"
    press alt+o
    wait_progress "Applying blue"
    expect_applied
    progress_gone "Applying blue" || fail "the progress dialog outlived the program"
    contents "$E2E_TMP/expected" >"$E2E_LOGS/bmps-expected"
    contents "$bmps" >"$E2E_LOGS/bmps-after"
    expect_same "the bitmap folder does not hold blue's bitmaps over the old ones" \
        "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
}

staging_there() { compgen -G "$skins/.~qs-staging-*" >/dev/null; }

killed_first_start() {
    start_accessibility_bus
    put_pack "$(drive d)"
    say "starting $skins/quvex-skins in $(drive d), killed while it unpacks"
    (
        cd "$(drive d)"
        export WINEPREFIX=$E2E_PREFIX QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$E2E_TMP/runtime
        export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
        exec "$skins/quvex-skins"
    ) >"$E2E_LOGS/app.log" 2>&1 &
    APP_PID=$!
    local daemon
    daemon=$(fuse_daemon d)
    wait_until 30 "the unpacking to start" staging_there
    stop_medium d "$daemon"
    wait_progress "Unpacking skins.zip"
    no_main_window || fail "the window showed before the pack was unpacked"
    wait_until 20 "AT-SPI to find the progress bar \"Unpacking skins.zip\" while the medium is stopped" \
        bar_found "Unpacking skins.zip"
    shot unpacking "$PROGRESS_WIN"
    kill -KILL "$APP_PID"
    # Its user code ends here; its exit closes files, which waits for the stick.
    resume_media
    wait_exit 10
    ((APP_STATUS == 128 + 9)) || fail "the program was not killed while it unpacked (status $APP_STATUS)"
    [[ ! -d $skins/quvex ]] || fail "the killed unpacking left the marker folder quvex"

    start_app "$(drive d)" "$skins/quvex-skins"
    expect_pack_unpacked "$skins"
    staging_there && fail "the killed unpacking's hidden folder is still there"
    press alt+e
    expect_exit_status 0
}

sim=$(drive d)/quvex
skins=$sim/skins
bmps=$sim/bmps
put_bitmaps "$bmps"
put_program "$skins"
case $E2E_VARIANT in
first-start)
    killed_first_start
    ;;
cancel | close-box | escape | escape-window | completes)
    put_skins "$skins" blue ivory quvex
    for ((i = 0; i < 40; i++)); do
        { tagged_bitmap large && head -c 102400 /dev/urandom; } >"$skins/blue/large-$i.bmp"
    done
    case $E2E_VARIANT in
    completes) completed_apply ;;
    *) cancelled_apply "$E2E_VARIANT" ;;
    esac
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
e2e_pass
