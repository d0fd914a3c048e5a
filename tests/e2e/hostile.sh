#!/usr/bin/env bash
# What a hostile file or archive, or an unlucky user, leaves where the
# program looks, through the real program. The simulator's bitmaps and skins
# lie on a stick (tmpfs or FAT through fusefat) at C:\quvex\stick; the
# program and its settings in C:\quvex\program; the user's own bitmaps in
# C:\mine, outside the simulator's folders. Each row starts from a fresh
# stick, and nothing outside the simulator's folders may change.
#   <fs>:looks     a look folder that is a link out, a dangling link or a file;
#                  a link out, a dangling link, a folder, a FIFO or a device
#                  in (previous look) under a bitmap's name, or a read-only file
#                  there (tmpfs): OK on ivory asks
#                  first, naming it; Esc, and nothing anywhere changed.
#                  On FAT a file is made read-only by its attribute (as
#                  Windows does), which fusefat neither sets (chmod) nor
#                  shows: the user's own bitmap put in (previous look) and so
#                  marked is kept beside the new look as "keys (yours).bmp"
#   <fs>:marks     our filling mark planted in a skin and in quvex as a file,
#                  a folder, a FIFO, a link or a device, and a dead run's
#                  hidden folder whose note is a FIFO: each start answers
#                  AT-SPI within 2 s and changes nothing but our own folder
#   <fs>:archives  look names and the marker in any case, inside an archive
#                  and as a dropped archive's name: added under a free
#                  variant; an archive bringing our mark: refused, named
# Links, FIFOs and devices cannot be made on FAT; those rows run on tmpfs.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
own_session_bus "$@"
e2e_init "$@"
fs=${E2E_VARIANT%%:*}
group=${E2E_VARIANT#*:}
[[ $fs == tmpfs || $fs == fat ]] || fail "unknown file system in '$E2E_VARIANT'"

add_drive c
base=$(drive c)/quvex
program=$base/program
stick=$base/stick
skins=$stick/skins
bmps=$stick/bmps
mine=$(drive c)/mine
put_program "$program" $'[Directories]\r\nquvex=stick\\bmps\r\nskins=stick\\skins\r\n'
mount_folder "$stick" "$fs"
mkdir -p "$mine"
printf 'BM the face the user drew\n' >"$mine/ti59-6.bmp"
printf 'BM the user keys\n' >"$mine/keys.bmp"
previous="$skins/(previous look)"
original="$skins/(original look)"
win_skins='C:\quvex\stick\skins'
start_accessibility_bus

fresh_stick() {
    find "$stick" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
    put_bitmaps "$bmps"
    put_skins "$skins" blue ivory quvex
    # A look kept by an earlier apply, and the original.
    mkdir -p "$previous" "$original"
    cp "$bmps/keys.bmp" "$previous/"
    find "$bmps" -maxdepth 1 -iname '*.bmp' -exec cp {} "$original/" \;
}

# The window answers a screen reader within 2 s of being asked.
answers_quickly() {
    local t0=$SECONDS
    timeout 2 /usr/bin/python3 "$(dirname "$0")/lib/atspi_client.py" "$APP_PID" \
        find "push button" "OK" >/dev/null ||
        fail "the window did not answer AT-SPI within 2 s ($((SECONDS - t0)) s)"
}

start() {
    start_app "$(drive c)" "$program/quvex-skins"
    answers_quickly
}

quit() {
    press alt+e
    expect_exit_status 0
}

# --- look folders and what they hold ----------------------------------------

# look_row <what> <Windows path the question names> <plant...>
look_row() {
    local what=$1 named=$2
    shift 2
    say "== $what"
    fresh_stick
    "$@"
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
    start
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" ivory) Return
    wait_until 10 "OK to be enabled by opening ivory" ok_enabled
    press alt+o
    wait_dialog "question-$what"
    atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the program"
    grep -qF "cannot be kept in $named (" "$E2E_LOGS/tree" ||
        fail "$what: the question does not name $named (see $E2E_LOGS/tree)"
    timeout 10 xdotool windowfocus --sync "$DIALOG_WIN" key Escape || fail "could not answer"
    wait_until 10 "the question to close" dialog_gone
    quit
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
    expect_same "$what: something changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

link_look_out() { rm -rf "$previous" && ln -s "$mine" "$previous"; }
dangling_look() { rm -rf "$previous" && ln -s "$mine/gone" "$previous"; }
file_look() { rm -rf "$previous" && printf 'a file of the user\n' >"$previous"; }
link_original_out() { rm -rf "$original" && ln -s "$mine" "$original"; }
entry_link_out() { ln -s "$mine/ti59-6.bmp" "$previous/ti59-6.bmp"; }
entry_dangling() { ln -s "$mine/gone.bmp" "$previous/TI59-6.BMP"; }
entry_folder() { mkdir "$previous/ti59-6.bmp" && printf 'the user\n' >"$previous/ti59-6.bmp/notes.txt"; }
entry_fifo() { mkfifo "$previous/ti59-6.bmp"; }
entry_device() { mknod "$previous/ti59-6.bmp" c 1 3; }
entry_link_over_file() { rm "$previous/keys.bmp" && ln -s "$mine/keys.bmp" "$previous/keys.bmp"; }
entry_read_only() { chmod a-w "$previous/keys.bmp"; }

# The stick's image with fusefat stopped: <command> runs on it, then it is
# mounted again.
on_image() {
    fusermount -u "$stick"
    "$@"
    fusefat -o rw+ "$E2E_TMP/stick.img" "$stick" >>"$E2E_LOGS/fusefat.log" 2>&1
    mountpoint -q "$stick" || fail "fusefat did not mount the stick again"
}

# After one apply of blue, the user's own keys.bmp, read-only by its FAT
# attribute, where that apply left its own: the apply of ivory replaces it
# in the look (fusefat shows no attribute), and keeps the user's beside it.
read_only_on_fat() {
    say "== read-only-file, by its FAT attribute"
    fresh_stick
    start
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" blue) Return
    wait_until 10 "OK to be enabled by opening blue" ok_enabled
    press alt+o
    expect_applied
    local kept
    kept=$(sha256sum <"$previous/keys.bmp")
    # fusefat does not truncate a file: a new one.
    rm "$previous/keys.bmp" && cp "$mine/keys.bmp" "$previous/keys.bmp"
    need_tools mattrib
    on_image mattrib -i "$E2E_TMP/stick.img" +r "::/skins/(previous look)/keys.bmp"
    snapshot "$mine" >"$E2E_LOGS/mine-before"
    start
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" ivory) Return
    wait_until 10 "OK to be enabled by opening ivory" ok_enabled
    press alt+o
    expect_applied
    cmp -s "$mine/keys.bmp" "$previous/keys (yours).bmp" ||
        fail "the user's read-only keys.bmp is not kept as \"keys (yours).bmp\""
    [[ $(sha256sum <"$previous/keys.bmp") != "$kept" ]] ||
        fail "the look still holds the last look's keys.bmp"
    cmp -s "$(built_skin blue)/keys.bmp" "$previous/keys.bmp" ||
        fail "the look does not hold the keys.bmp the apply of ivory replaced"
    snapshot "$mine" >"$E2E_LOGS/mine-after"
    expect_same "the user's own folder changed" "$E2E_LOGS/mine-before" "$E2E_LOGS/mine-after"
}

look_rows() {
    local p="$win_skins\\(previous look)"
    look_row file-as-look "$p" file_look
    look_row folder-under-a-name "$p\\ti59-6.bmp" entry_folder
    [[ $fs == tmpfs ]] || {
        read_only_on_fat
        return 0
    }
    look_row link-out-as-look "$p" link_look_out
    look_row dangling-link-as-look "$p" dangling_look
    look_row link-out-as-original "$win_skins\\(original look)" link_original_out
    look_row link-out-under-a-name "$p\\ti59-6.bmp" entry_link_out
    look_row dangling-link-under-a-name "$p\\TI59-6.BMP" entry_dangling
    look_row fifo-under-a-name "$p\\ti59-6.bmp" entry_fifo
    look_row device-under-a-name "$p\\ti59-6.bmp" entry_device
    look_row link-out-over-a-file "$p\\keys.bmp" entry_link_over_file
    look_row read-only-file "$p\\keys.bmp" entry_read_only
}

# --- marks of ours, planted --------------------------------------------------

mark=.~qs-filling.tmp
# plant_mark <folder> <kind>
plant_mark() {
    case $2 in
    file) printf 'not ours\n' >"$1/$mark" ;;
    folder) mkdir "$1/$mark" && printf 'the user\n' >"$1/$mark/inside.txt" ;;
    fifo) mkfifo "$1/$mark" ;;
    link) ln -s "$mine/ti59-6.bmp" "$1/$mark" ;;
    device) mknod "$1/$mark" c 1 3 ;;
    esac
}

# mark_row <kind>: in the skin blue and in the marker folder quvex.
mark_row() {
    say "== a mark planted as a $1"
    fresh_stick
    plant_mark "$skins/blue" "$1"
    plant_mark "$skins/quvex" "$1"
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
    start
    quit
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
    expect_same "a mark planted as a $1: something changed" \
        "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

# A dead run's hidden folder whose note is a FIFO, and our mark in blue: the
# hidden folder goes, blue stays whole.
fifo_note_row() {
    say "== a dead run's hidden folder with a FIFO for its note"
    fresh_stick
    local dead=$skins/.~qs-staging-1-1.tmp
    mkdir "$dead"
    mkfifo "$dead/.~qs-fill-note-1-1.tmp"
    plant_mark "$skins/blue" file
    # The skins folder's own size shrinks with what it lost.
    local own=' ./drives/c/quvex/stick/skins -> '
    snapshot "$E2E_WORLD" "./drives/c/quvex/stick/skins/.~qs-staging-1-1.tmp" |
        grep -vF "$own" >"$E2E_LOGS/world-before"
    start
    quit
    [[ ! -e $dead ]] || fail "the dead run's hidden folder is still there"
    snapshot "$E2E_WORLD" | grep -vF "$own" >"$E2E_LOGS/world-after"
    expect_same "the start changed more than the dead run's folder" \
        "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

mark_rows() {
    mark_row file
    mark_row folder
    [[ $fs == tmpfs ]] || return 0
    mark_row fifo
    mark_row link
    mark_row device
    fifo_note_row
}

# --- archives ---------------------------------------------------------------

[[ $group != archives || -x ${QS_XDND_DROP:-} ]] || fail "QS_XDND_DROP does not name the built xdnd_drop"
downloads=$(drive c)/downloads
# zip_with <archive> <name in the archive>=<host file>...
zip_with() {
    python3 - "$@" <<'EOF'
import os, sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out + ".part", "w") as z:
    for pair in sys.argv[2:]:
        name, path = pair.split("=", 1)
        z.write(path, name)
os.rename(out + ".part", out)
EOF
}
# <folder in the archive> -> each bitmap of ivory under it.
ivory_as() {
    local f
    for f in "$(built_skin ivory)"/*.bmp; do printf '%s\n' "$1${1:+/}$(basename "$f")=$f"; done
}

DROP_PID=
drop() {
    say "dropping $(basename "$1")"
    "$QS_XDND_DROP" "$E2E_TITLE" "$1" >>"$E2E_LOGS/xdnd.log" 2>&1 &
    DROP_PID=$!
}

# Every folder named holds ivory, byte for byte; the looks are as they were.
expect_added_as_ivory() {
    local name
    contents "$(built_skin ivory)" >"$E2E_LOGS/ivory"
    for name in "$@"; do
        [[ -d $skins/$name ]] || fail "no skin \"$name\" in $skins"
        contents "$skins/$name" >"$E2E_LOGS/added"
        expect_same "the skin \"$name\" is not ivory's" "$E2E_LOGS/ivory" "$E2E_LOGS/added"
    done
}

archive_rows() {
    mkdir -p "$downloads"
    say "== look names and the marker inside an archive"
    fresh_stick
    mapfile -t entries < <(ivory_as "(Previous Look)" && ivory_as "(ORIGINAL LOOK)" && ivory_as Quvex)
    zip_with "$downloads/looks.zip" "${entries[@]}"
    snapshot "$skins" ./ivory ./blue >"$E2E_LOGS/looks-before"
    start
    drop "$downloads/looks.zip"
    wait "$DROP_PID" || fail "the window did not take looks.zip (see $E2E_LOGS/xdnd.log)"
    quit
    expect_added_as_ivory "(Previous Look) (2)" "(ORIGINAL LOOK) (2)" "Quvex (2)"
    snapshot "$skins" ./ivory ./blue "./(Previous Look) (2)" "./(ORIGINAL LOOK) (2)" \
        "./Quvex (2)" >"$E2E_LOGS/looks-after"
    expect_same "the looks or quvex changed" "$E2E_LOGS/looks-before" "$E2E_LOGS/looks-after"

    say "== a dropped archive named as a look"
    fresh_stick
    mapfile -t entries < <(ivory_as "")
    zip_with "$downloads/(original look).zip" "${entries[@]}"
    start
    drop "$downloads/(original look).zip"
    wait "$DROP_PID" || fail "the window did not take the archive (see $E2E_LOGS/xdnd.log)"
    quit
    expect_added_as_ivory "(original look) (2)"

    say "== an archive bringing our filling mark"
    fresh_stick
    printf '' >"$E2E_TMP/empty"
    mapfile -t entries < <(ivory_as red && printf 'red/%s=%s\n' "$mark" "$E2E_TMP/empty")
    zip_with "$downloads/red.zip" "${entries[@]}"
    snapshot "$E2E_WORLD" ./drives/c/downloads >"$E2E_LOGS/world-before"
    start
    drop "$downloads/red.zip"
    wait_dialog refused-mark
    atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the program"
    grep -F "red.zip" "$E2E_LOGS/tree" | grep -qF "keeps for its own files" ||
        fail "the refusal does not name red.zip and why (see $E2E_LOGS/tree)"
    dismiss_dialog
    wait "$DROP_PID" || true
    quit
    snapshot "$E2E_WORLD" ./drives/c/downloads >"$E2E_LOGS/world-after"
    expect_same "the refused archive changed something" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

case $group in
looks) look_rows ;;
marks) mark_rows ;;
archives) archive_rows ;;
*) fail "unknown group in '$E2E_VARIANT'" ;;
esac
e2e_pass
