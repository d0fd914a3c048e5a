# shellcheck shell=bash
# Shared steps of the end-to-end runs: a private Xvfb, a fresh Wine-style
# prefix in a temp folder, the built quvex-skins started in it and driven with
# xdotool the way a user would, and checks on screenshots and on the files.
#
# A scenario script starts with
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"          # <program> <resources dir> [variant]
# and ends with e2e_pass. Any failed step ends the run through fail(): the
# temp folder (screenshots, program log, file lists) is then kept and named.
# window.sh, sourced at the end, knows where the chooser's controls are.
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

# --- the world: drives, simulator folders, skins -------------------------

# Host folder of drive <letter>.
drive() { printf '%s\n' "$E2E_WORLD/drives/$1"; }

add_drive() {
    mkdir -p "$(drive "$1")"
    ln -s "$(drive "$1")" "$E2E_PREFIX/dosdevices/$1:"
}

# A drive without a medium: its root does not exist.
add_drive_not_ready() { ln -s "$E2E_WORLD/drives/$1-absent" "$E2E_PREFIX/dosdevices/$1:"; }

# Host folder of a skin as built.
built_skin() { printf '%s\n' "$E2E_RESOURCES/skins/$1"; }

# The chooser, as installed in a skins folder: <folder> [settings text|-]
put_program() {
    mkdir -p "$1"
    cp "$E2E_PROGRAM" "$1/quvex-skins"
    [[ ${2:-} == - ]] || printf '%s' "${2:-$'[Directories]\r\nquvex=bmps\r\nskins=skins\r\n'}" >"$1/skins.ini"
}

put_skins() {
    local into=$1 skin
    shift
    mkdir -p "$into"
    for skin in "$@"; do cp -r "$(built_skin "$skin")" "$into/"; done
}

put_pack() { cp "$E2E_RESOURCES/skins.zip" "$1/"; }

# The simulator on drive D: at \Calc\quvex, its bitmaps, the program in its
# skins folder and the skins given (blue, ivory and quvex when none are);
# sets sim, bmps and skins.
# shellcheck disable=SC2120 # the skins are optional
put_simulator_on_d() {
    sim=$(drive d)/Calc/quvex
    bmps=$sim/bmps
    skins=$sim/skins
    put_bitmaps "$bmps"
    put_program "$skins"
    if (($#)); then put_skins "$skins" "$@"; else put_skins "$skins" blue ivory quvex; fi
}

# Starts that program from C: and opens blue, its first skin, which turns OK on.
start_on_blue() {
    start_app "$(drive c)" "$skins/quvex-skins"
    press Tab Down Return
    wait_until 10 "OK to be enabled by opening blue" ok_enabled
}

# A simulator's bitmap folder showing the standard face, with an upper-case
# name and files no skin has, as real installations have.
put_bitmaps() {
    mkdir -p "$1"
    # CARD.BMP made under its name, not renamed to it: fusefat reads a file
    # renamed to another case of its name as 1 KB long until it is mounted again.
    find "$(built_skin quvex)" -maxdepth 1 -name '*.bmp' ! -name card.bmp -exec cp {} "$1/" \;
    cp "$(built_skin quvex)/card.bmp" "$1/CARD.BMP"
    tagged_bitmap "memory register picture" >"$1/memory.bmp"
    printf 'notes of the simulator\r\n' >"$1/readme.txt"
}

# tagged_bitmap <text>: on stdout, a valid 1 x 1 bitmap with the text after
# its pixels, for a file told apart by its bytes that OK still applies.
tagged_bitmap() {
    printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0'
    printf '\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x80\x80\x80\0'
    printf '%s\n' "$1"
}

# --- files: snapshots and comparisons ------------------------------------

# write_whole <file> <text>: through a temp name and a rename, so a reader in
# another process, or a kill mid-write, never leaves the file cut short.
write_whole() {
    printf '%s\n' "$2" >"$1.tmp-$BASHPID"
    mv -f "$1.tmp-$BASHPID" "$1"
}

# zip_of <archive> <folder> <name in the archive>: the folder's files stored
# under that name; written beside and renamed, so the program never sees half.
zip_of() {
    python3 - "$@" <<'EOF'
import os, sys, zipfile
out, folder, inside = sys.argv[1:4]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), inside + "/" + name)
os.rename(out + ".part", out)
EOF
}

# read_number <file>: its whole number, or the run fails naming the file.
read_number() {
    local value
    value=$(<"$1")
    [[ $value =~ ^[0-9]+$ ]] || fail "$1 holds '$value', not a number"
    printf '%s\n' "$value"
}

# Every skin of the pack lies in <skins folder> exactly as built.
expect_pack_unpacked() {
    local into=$1 skin name
    for skin in "$E2E_RESOURCES"/skins/*/; do
        name=$(basename "$skin")
        [[ -d $into/$name ]] || fail "the pack's skin $name was not unpacked into $into"
        contents "$skin" >"$E2E_LOGS/skin-built"
        contents "$into/$name" >"$E2E_LOGS/skin-unpacked"
        expect_same "the unpacked skin $name differs from the pack's" \
            "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-unpacked"
    done
    say "the pack is unpacked into $into"
}

# Every entry under <dir> with type, mode, size and content hash; entries
# under the <prune> paths (relative, "./x") are left out.
snapshot() {
    local dir=$1
    shift
    local prune=() p
    for p in "$@"; do prune+=(-path "$p" -prune -o); done
    (cd "$dir" && find . -mindepth 1 "${prune[@]}" -printf '%y %m %s %p -> %l\n' | LC_ALL=C sort &&
        find . -mindepth 1 "${prune[@]}" -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# The one file of ours an apply leaves on purpose: the previous look's record
# of what it put there, whose bytes (inodes, times) differ from run to run.
readonly E2E_RECORD=.~qs-look-record.tmp

# ours_below <folder>...: the hidden files and folders of ours left there,
# but for the record.
ours_below() {
    find "$@" -name '.~qs-*' ! -path "*/(previous look)/$E2E_RECORD" -printf '%P\n'
}

# Names and contents only, for trees made by different hands; the record
# left out.
contents() {
    (cd "$1" && find . -mindepth 1 ! -name "$E2E_RECORD" -printf '%y %p\n' | LC_ALL=C sort &&
        find . -type f ! -name "$E2E_RECORD" -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# expect_same <what is wrong when they differ> <expected list> <actual list>
expect_same() {
    diff -u "$2" "$3" >"$E2E_LOGS/diff" || { cat "$E2E_LOGS/diff" >&2 && fail "$1"; }
}

# A copy of <bitmaps> with each bitmap of <skin folder> copied over the file
# of the same name without regard to case: what applying the skin must give.
expected_after_apply() {
    local bitmaps=$1 skin=$2 out=$3 f name existing
    rm -rf "$out"
    cp -a "$bitmaps" "$out"
    # The program lists a skin's bitmaps as *.bmp without regard to case.
    while IFS= read -r -d '' f; do
        name=$(basename "$f")
        existing=$(find "$out" -maxdepth 1 -iname "$name" -print -quit)
        cp "$f" "${existing:-$out/$name}"
    done < <(find "$skin" -maxdepth 1 -type f -iname '*.bmp' -print0)
}

# What the look folders in <skins folder> hold once <skin folder> is applied
# over <bitmaps>, made under the same names in <out> (a folder absent when it
# will not exist): the previous look is what the apply replaces, under the
# bitmap folder's names; the original is taken once, from every bitmap.
expected_looks_after_apply() {
    local bitmaps=$1 skin=$2 skins=$3 out=$4 f existing
    rm -rf "$out" && mkdir -p "$out/(previous look)"
    while IFS= read -r -d '' f; do
        existing=$(find "$bitmaps" -maxdepth 1 -type f -iname "$(basename "$f")" -print -quit)
        [[ -z $existing ]] || cp "$existing" "$out/(previous look)/"
    done < <(find "$skin" -maxdepth 1 -type f -iname '*.bmp' -print0)
    rmdir "$out/(previous look)" 2>/dev/null || true
    if [[ -d "$skins/(original look)" ]]; then
        cp -a "$skins/(original look)" "$out/"
    else
        mkdir "$out/(original look)"
        find "$bitmaps" -maxdepth 1 -type f -iname '*.bmp' -exec cp {} "$out/(original look)/" \;
    fi
}

# The bitmap folder and both look folders of <skins folder>, as one list.
looks_and_bitmaps() {
    local bitmaps=$1 skins=$2 look
    echo "== bitmaps" && contents "$bitmaps"
    for look in previous original; do
        echo "== $look"
        if [[ -d "$skins/($look look)" ]]; then contents "$skins/($look look)"; else echo none; fi
    done
}

# The keys that move Dir1's highlight from the open <folder> to its
# subfolder <name>: the list is sorted by the upper-cased name.
downs_to() {
    local i=0 name
    while IFS=$'\t' read -r _ name; do
        i=$((i + 1))
        if [[ $name == "$2" ]]; then
            printf 'Down %.0s' $(seq "$i")
            return
        fi
    done < <(find "$1" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' |
        awk '{ print toupper($0) "\t" $0 }' | LC_ALL=C sort)
    fail "no subfolder $2 in $1"
}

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

# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
