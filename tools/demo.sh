#!/usr/bin/env bash
# Builds quvex-skins and opens it on a ready demo, as a user would meet it:
# a Wine-style prefix whose drive C: holds a simulator in C:\quvex, with the
# chooser in C:\quvex\skins, started from C:\ where the skin pack lies, so the
# first run unpacks it.
#
#   tools/demo.sh
#
# Environment:
#   QS_DEMO_BUILD_DIR  build folder (default: build-demo in the repository)
#   QS_DEMO_JOBS       parallel build jobs (default: 2)
#
# With $DISPLAY set the chooser simply opens. Without a display it runs under
# Xvfb: the script waits for the window "QUVEX Skins", saves a screenshot as a
# PNG (and one with the About panel open), says where they are, closes the
# window with Alt+E and ends with the program's exit status. Every run starts from a fresh demo folder.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly REPO
mkdir -p "${QS_DEMO_BUILD_DIR:-$REPO/build-demo}"
BUILD=$(cd "${QS_DEMO_BUILD_DIR:-$REPO/build-demo}" && pwd)
readonly BUILD
readonly JOBS=${QS_DEMO_JOBS:-2}
readonly DEMO=$BUILD/demo
readonly DRIVE_C=$DEMO/c-drive
readonly PREFIX=$DEMO/prefix
readonly SKINS_OUT=$BUILD/resources/skins
readonly TITLE="QUVEX Skins"
# Skins present before the first run; the pack brings the rest, "quvex" among them.
readonly PRESET_SKINS=(blue ivory)

say() { printf 'demo: %s\n' "$*"; }
die() {
    printf 'demo: %s\n' "$*" >&2
    exit 1
}

build() {
    bash "$REPO/tools/install-deps.sh"
    say "building in $BUILD"
    cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --parallel "$JOBS" --target quvex-skins qs_skin_pack
}

lay_out() {
    say "laying out the demo in $DEMO"
    rm -rf "$DEMO"
    mkdir -p "$PREFIX/dosdevices" "$DRIVE_C/quvex/bmps" "$DRIVE_C/quvex/skins"
    ln -s "$DRIVE_C" "$PREFIX/dosdevices/c:"
    # The simulator's current look is the standard skin.
    cp "$SKINS_OUT/quvex/"*.bmp "$DRIVE_C/quvex/bmps/"
    cp "$BUILD/app/quvex-skins" "$DRIVE_C/quvex/skins/"
    printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\n' >"$DRIVE_C/quvex/skins/skins.ini"
    local skin
    for skin in "${PRESET_SKINS[@]}"; do
        cp -r "$SKINS_OUT/$skin" "$DRIVE_C/quvex/skins/"
    done
    # C:\ is the folder the chooser starts from, and where it looks for the pack.
    cp "$BUILD/resources/skins.zip" "$DRIVE_C/"
}

run_on_display() {
    say "starting C:\\quvex\\skins\\quvex-skins on $DISPLAY"
    cd "$DRIVE_C"
    WINEPREFIX=$PREFIX exec "$DRIVE_C/quvex/skins/quvex-skins"
}

XVFB_PID=
APP_PID=
stop_ours() {
    local pid
    for pid in $APP_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

start_xvfb() {
    command -v Xvfb >/dev/null || die "no display and no Xvfb (Debian package xvfb)"
    local number_file=$DEMO/xvfb.display
    # Xvfb picks a free display itself and writes its number once it is ready.
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$number_file" 2>"$DEMO/xvfb.log" &
    XVFB_PID=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        [[ -s $number_file ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb did not start (see $DEMO/xvfb.log)"
        sleep 0.1
    done
    [[ -s $number_file ]] || die "Xvfb did not report a display"
    DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
    export DISPLAY
}

# True once the chooser has ended, waiting at most about five seconds.
app_ended() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$APP_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Opens the About panel with a click on its question mark, shoots it and
# closes it again with its red cross. Positions are the controls' centres in
# the client area (their twips over 15).
show_about_panel() {
    local window=$1 shot=$DEMO/quvex-skins-about.png
    xdotool mousemove --window "$window" 241 172 click 1
    sleep 0.5
    import -window "$window" "$shot"
    say "screenshot with the About panel: $shot"
    xdotool mousemove --window "$window" 452 18 click 1
}

# Adds a skin from an archive the way a keyboard user does: Ctrl+O, the
# archive's name typed into the file dialog (it opens in ~/Downloads), Enter.
# The archive holds ivory, which the skins folder has already: it comes in as
# "ivory (2)", opened in the directory list, and is shot there.
add_skin_from_archive() {
    local window=$1 shot=$DEMO/quvex-skins-added.png dialog
    xdotool windowfocus --sync "$window" key ctrl+o
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Add skins from ZIP archives$' |
        head -n 1) || die "the file dialog did not open"
    xdotool windowfocus --sync "$dialog" type --delay 30 '"ivory.zip"'
    xdotool windowfocus --sync "$dialog" key Return
    sleep 1
    import -window "$window" "$shot"
    say "screenshot with a skin added from an archive: $shot"
}

close_with_alt_e() {
    local window=$1
    # Qt drops synthetic key events sent to a window (xdotool key --window), so
    # the keys go through the focus, as a user's would.
    xdotool windowfocus --sync "$window" key alt+e
    app_ended || die "Alt+E did not close the window"
}

run_headless() {
    for tool in xdotool import; do
        command -v "$tool" >/dev/null || die "$tool is missing (Debian packages xdotool, imagemagick)"
    done
    trap stop_ours EXIT
    start_xvfb
    say "no display: running under Xvfb on $DISPLAY"
    # A home of the demo's own, whose Downloads folder holds a skin archive.
    mkdir -p "$DEMO/home/Downloads"
    (cd "$SKINS_OUT" && bsdtar -a -cf "$DEMO/home/Downloads/ivory.zip" ivory)
    (cd "$DRIVE_C" && HOME=$DEMO/home XDG_CONFIG_HOME=$DEMO/home/.config WINEPREFIX=$PREFIX \
        exec "$DRIVE_C/quvex/skins/quvex-skins") &
    APP_PID=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n 1) ||
        die "the window \"$TITLE\" did not appear"
    sleep 1 # let the first paint finish
    local shot=$DEMO/quvex-skins.png
    import -window "$window" "$shot"
    say "screenshot: $shot"
    show_about_panel "$window"
    add_skin_from_archive "$window"
    close_with_alt_e "$window"
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    say "quvex-skins ended with status $status"
    return "$status"
}

main() {
    build
    lay_out
    if [[ -n ${DISPLAY:-} ]]; then
        run_on_display
    else
        run_headless
    fi
}

main "$@"
