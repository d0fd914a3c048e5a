#!/usr/bin/env bash
# Going back through the look folders of the skins folder, D:\Calc\quvex\skins.
# Each step is a start of its own: the user opens a subfolder of the skins
# folder from the keyboard and presses Alt+O.
#   tmpfs, fat  D: is a fresh file system of that kind (mounts.sh); the
#               simulator and its skins folder are on it
#   other       the bitmap folder is a tmpfs of its own, the skins folder is
#               on the host's file system: the looks are copied, not moved
# Steps: blue; ivory (without display.bmp, with a bitmap nobody else has);
# (previous look), which is undo; (previous look) again, which is redo;
# (original look); a skin of one new name, which replaces nothing. After
# each, every file of the bitmap folder and of both look folders has the
# sha256 worked out here from the files before the step, and nothing hidden
# of ours is left in either folder.
#   readonly-cancel, readonly-escape, readonly-apply
#               the skins folder is read-only (a read-only bind mount over
#               itself); Alt+O on blue asks first, naming the skins folder and
#               why. Enter (Cancel is the default) or Esc: nothing changed
#               anywhere, the chooser still open; Alt+A: blue applied without
#               any look folder, status 0.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/a11y.sh
source "$(dirname "$0")/lib/a11y.sh"
[[ ${3:-} != readonly-* ]] || own_session_bus "$@"
e2e_init "$@"

# --- the world -------------------------------------------------------------

# mount_tmpfs_on <folder>: a file system of its own there, for this run.
mount_tmpfs_on() {
    require_root
    mkdir -p "$1"
    mount -t tmpfs -o "size=${E2E_IMAGE_MB}m,mode=0755" tmpfs "$1"
    E2E_MOUNTS+=("kernel $1")
}

# Read-only for everyone, root too: a read-only bind mount over itself.
make_read_only() {
    require_root
    mount --bind "$1" "$1"
    E2E_MOUNTS+=("kernel $1")
    mount -o remount,bind,ro "$1"
    if touch "$1/.probe" 2>/dev/null; then fail "$1 is still writable"; fi
}

# The simulator as put_simulator_on_d puts it, but the program's file on D:
# is a bind mount of the build's: fusefat reads its 40 MB in some 20 s at
# every start. The path and the bytes are the same.
put_simulator_bound_on_d() {
    sim=$(drive d)/Calc/quvex
    bmps=$sim/bmps
    skins=$sim/skins
    put_bitmaps "$bmps"
    # skins.ini as usual, and an empty file under the program's name.
    E2E_PROGRAM=/dev/null put_program "$skins"
    mount --bind "$E2E_PROGRAM" "$skins/quvex-skins"
    E2E_MOUNTS+=("kernel $skins/quvex-skins")
    put_skins "$skins" blue ivory quvex
}

add_drive c
case $E2E_VARIANT in
tmpfs)
    mount_drive d tmpfs
    put_simulator_on_d
    ;;
fat)
    mount_drive d fat
    put_simulator_bound_on_d
    ;;
other)
    add_drive d
    mount_tmpfs_on "$(drive d)/Calc/quvex/bmps"
    put_simulator_on_d
    ;;
readonly-cancel | readonly-escape | readonly-apply)
    add_drive d
    put_simulator_on_d
    make_read_only "$skins"
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
previous="$skins/(previous look)"
original="$skins/(original look)"

# --- steps -----------------------------------------------------------------

# open_subfolder <name>: Tab into the directory list, down to it, Enter.
open_subfolder() {
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" "$1") Return
    wait_until 10 "OK to be enabled by opening $1" ok_enabled
}

# The bitmaps of a folder as the program takes them: *.bmp in any case.
bitmaps_of() { find "$1" -maxdepth 1 -type f -iname '*.bmp' -print0; }

# expect_step <skin folder>: into expected/, from the files as they are now,
# the bitmap folder, (previous look) and (original look) after applying it.
expect_step() {
    local skin=$1 out=$E2E_TMP/expected f replaced
    rm -rf "$out"
    mkdir -p "$out/previous"
    expected_after_apply "$bmps" "$skin" "$out/bmps"
    # What the skin replaces, with its old bytes under the stored name.
    while IFS= read -r -d '' f; do
        replaced=$(find "$bmps" -maxdepth 1 -type f -iname "$(basename "$f")" -print -quit)
        [[ -z $replaced ]] || cp "$replaced" "$out/previous/"
    done < <(bitmaps_of "$skin")
    if [[ -d $original ]]; then
        cp -r "$original" "$out/original"
    else
        mkdir "$out/original"
        while IFS= read -r -d '' f; do cp "$f" "$out/original/"; done < <(bitmaps_of "$bmps")
    fi
}

# same_tree <what> <expected folder> <actual folder>: names and sha256s.
same_tree() {
    [[ -d $3 ]] || fail "$1: $3 is missing"
    contents "$2" >"$E2E_LOGS/tree-expected"
    contents "$3" >"$E2E_LOGS/tree-actual"
    expect_same "$1 does not hold what it should" "$E2E_LOGS/tree-expected" "$E2E_LOGS/tree-actual"
}

expect_nothing_hidden() {
    local left
    left=$(ours_below "$skins" "$bmps" | tr '\n' ' ')
    [[ -z $left ]] || fail "$1: hidden files left: $left"
}

expect_folders() {
    local what=$1 out=$E2E_TMP/expected
    same_tree "$what: the bitmap folder" "$out/bmps" "$bmps"
    if [[ -n $(find "$out/previous" -mindepth 1 -print -quit) ]]; then
        same_tree "$what: (previous look)" "$out/previous" "$previous"
    elif [[ -e $previous ]]; then
        fail "$what: nothing was replaced, yet (previous look) is there: $(find "$previous" -mindepth 1 -printf "%P ")"
    fi
    same_tree "$what: (original look)" "$out/original" "$original"
    expect_nothing_hidden "$what"
    say "$what: the bitmap folder and both looks are as expected"
}

# apply_step <subfolder>: a start, the subfolder opened, Alt+O, the checks.
apply_step() {
    expect_step "$skins/$1"
    start_app "$(drive c)" "$skins/quvex-skins"
    open_subfolder "$1"
    press alt+o
    expect_applied
    expect_folders "after applying $1"
}

# --- the read-only skins folder ------------------------------------------

question_gone() { ! app_running || dialog_gone; }

# Alt+O on blue: the question names the skins folder and why, and nothing
# has been written while it waits.
ask_on_blue() {
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
    start_accessibility_bus
    start_app "$(drive c)" "$skins/quvex-skins"
    open_subfolder blue
    press alt+o
    wait_dialog question
    atspi tree >"$E2E_LOGS/tree" || fail "the AT-SPI client could not read the program"
    grep -q "^  alert 'The look cannot be kept' " "$E2E_LOGS/tree" ||
        fail "no alert named \"The look cannot be kept\" (see $E2E_LOGS/tree)"
    grep -q "push button 'Apply without keeping the look' " "$E2E_LOGS/tree" ||
        fail "the question has no button \"Apply without keeping the look\" (see $E2E_LOGS/tree)"
    grep -Eq "push button 'Cancel' \(.*is default" "$E2E_LOGS/tree" ||
        fail "Cancel is not the question's default button (see $E2E_LOGS/tree)"
    local says
    says=$(grep -F "cannot be kept in D:\\Calc\\quvex\\skins (" "$E2E_LOGS/tree" | grep "Read-only" || true)
    [[ -n $says ]] || fail "the question does not name the skins folder and \"Read-only\" (see $E2E_LOGS/tree)"
    say "the question: ${says#"${says%%[! ]*}"}"
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-asking"
    expect_same "something changed before the answer" "$E2E_LOGS/world-before" "$E2E_LOGS/world-asking"
}

# answer <key>: given to the question, which then closes.
answer() {
    say "$1 on the question"
    timeout 10 xdotool windowfocus --sync "$DIALOG_WIN" key "$1" || fail "could not answer the question"
    wait_until 10 "the question to close" question_gone
}

# The files are compared once the program has ended: an apply started by
# the answer would have had no time to show before.
expect_nothing_changed() {
    expect_running
    ok_enabled || fail "OK is no longer usable after the question"
    press alt+e
    expect_exit_status 0
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
    expect_same "$1 changed files" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
}

case $E2E_VARIANT in
readonly-cancel)
    ask_on_blue
    answer Return
    expect_nothing_changed "Cancel"
    ;;
readonly-escape)
    ask_on_blue
    answer Escape
    expect_nothing_changed "Esc"
    ;;
readonly-apply)
    expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected-bmps"
    ask_on_blue
    answer alt+a
    expect_applied
    same_tree "the bitmap folder after applying without the looks" "$E2E_TMP/expected-bmps" "$bmps"
    for look in "$previous" "$original"; do
        [[ ! -e $look ]] || fail "$look was made"
    done
    expect_nothing_hidden "after applying without the looks"
    ;;
*)
    # The looks are moved where they can be and copied where they cannot.
    if [[ $E2E_VARIANT == other ]]; then
        [[ $(stat -c %d "$bmps") != $(stat -c %d "$skins") ]] || fail "one file system holds both folders"
    else
        [[ $(stat -c %d "$bmps") == $(stat -c %d "$skins") ]] || fail "two file systems hold the folders"
    fi
    rm "$skins/ivory/display.bmp"
    tagged_bitmap "a picture only ivory has" >"$skins/ivory/extra.bmp"
    mkdir "$skins/fresh"
    tagged_bitmap "a picture of a name nobody has" >"$skins/fresh/new.bmp"
    # Besides each step's own expectation, the states the user goes back to,
    # kept as they were: only extra.bmp, which ivory added, stays throughout.
    cp -r "$bmps" "$E2E_TMP/state-start"
    apply_step blue
    cp -r "$bmps" "$E2E_TMP/state-blue"
    apply_step ivory
    cp -r "$bmps" "$E2E_TMP/state-ivory"
    cp "$bmps/extra.bmp" "$E2E_TMP/state-start/"
    cp "$bmps/extra.bmp" "$E2E_TMP/state-blue/"
    apply_step "(previous look)"
    same_tree "undo" "$E2E_TMP/state-blue" "$bmps"
    apply_step "(previous look)"
    same_tree "redo" "$E2E_TMP/state-ivory" "$bmps"
    apply_step "(original look)"
    same_tree "back to the original" "$E2E_TMP/state-start" "$bmps"
    apply_step fresh
    ;;
esac
e2e_pass
