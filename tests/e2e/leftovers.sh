#!/usr/bin/env bash
# What an earlier apply, another program or another account left in the
# bitmap folder under our hidden names, and the next start and apply.
#   hand-copy      an apply of a skin of 200 new bitmap names is killed while
#                  staging; the user copies the skin in by hand; the next
#                  start keeps every file copied and leaves nothing hidden
#   other-account  an apply run as root is killed half-way, root's lock file
#                  is left too, and the simulator's folders are nobody's: nobody's
#                  next start recovers it and an apply as nobody works
#   planted:<kind> a file the program did not write under the journal's name
#                  (text, folder, link, device, huge: 300 MB) or a journal
#                  naming a stranger's file (stranger) or a folder (folder-stage):
#                  the start changes nothing, OK is refused with a message
#                  (never silently), and once the file is removed OK applies
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/processes.sh
source "$(dirname "$0")/lib/processes.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
journal=$bmps/.~qs-apply-journal.tmp
# Hidden files in the bitmap folder, and ours anywhere in the skins folder.
hidden() {
    { find "$bmps" -name '.*' -printf '%f\n' && ours_below "$skins"; } |
        LC_ALL=C sort | tr '\n' ' '
}

# start_and_close: a start, its window, Alt+E.
start_and_close() {
    start_app "$(drive c)" "$skins/quvex-skins"
    press alt+e
    expect_exit_status 0
}

# A start that opens <skin>, the nth subfolder of the skins folder (Down x n).
open_skin() {
    local skin=$1
    shift
    start_app "$(drive c)" "$skins/quvex-skins"
    press Tab "$@" Return
    wait_until 10 "OK to be enabled by opening $skin" ok_enabled
}

case $E2E_VARIANT in
hand-copy)
    mkdir -p "$skins/many"
    for ((i = 0; i < 200; i++)); do
        tagged_bitmap "new bitmap $(printf %03d "$i")" >"$skins/many/new$(printf %03d "$i").bmp"
    done
    cp -a "$bmps" "$E2E_TMP/old-bmps"
    open_skin many Down Down Down # blue, ivory, many, quvex
    signal_at copy_file_range 100 SIGKILL
    press alt+o
    wait_exit 15
    release_strace
    ((APP_STATUS == 128 + 9)) || fail "the program was not killed while staging (status $APP_STATUS)"
    say "killed while staging; left: $(hidden)"
    cp "$skins/many"/*.bmp "$bmps/"
    # Names the simulator's folder does not have: a plain copy is what it gets.
    cp -a "$E2E_TMP/old-bmps" "$E2E_TMP/expected"
    cp "$skins/many"/*.bmp "$E2E_TMP/expected/"
    start_and_close
    contents "$E2E_TMP/expected" >"$E2E_LOGS/expected"
    contents "$bmps" >"$E2E_LOGS/after"
    expect_same "the start after the kill did not keep the files copied by hand" \
        "$E2E_LOGS/expected" "$E2E_LOGS/after"
    ;;
other-account)
    # The simulator's folders are nobody's, as a user's own are when a sudo
    # run is killed in them.
    chown 65534:65534 "$bmps" "$skins"
    open_skin blue Down
    signal_at rename 3 SIGKILL
    press alt+o
    wait_exit 15
    release_strace
    ((APP_STATUS == 128 + 9)) || fail "the program was not killed while placing (status $APP_STATUS)"
    install -m 0600 /dev/null "$bmps/.~qs-apply-lock.tmp"
    say "killed as root; left: $(hidden)"
    [[ -e $journal ]] || fail "the killed apply left no journal to recover"
    chmod 0755 "$E2E_TMP" "$E2E_TMP/runtime"
    E2E_RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    start_app "$(drive c)" "$skins/quvex-skins"
    [[ -z $(hidden) ]] || fail "nobody's start left root's files: $(hidden)"
    press alt+e
    expect_exit_status 0
    expected_after_apply "$bmps" "$skins/ivory" "$E2E_TMP/expected"
    open_skin ivory Down Down
    press alt+o
    expect_applied
    contents "$E2E_TMP/expected" >"$E2E_LOGS/expected"
    contents "$bmps" >"$E2E_LOGS/after"
    expect_same "the apply as nobody did not put ivory in place" "$E2E_LOGS/expected" "$E2E_LOGS/after"
    ;;
planted:*)
    header='quvex-skins apply journal 2'
    case ${E2E_VARIANT#planted:} in
    text) printf 'not ours\nkeys.bmp\n' >"$journal" ;;
    folder) mkdir "$journal" && printf 'kept\n' >"$journal/inside.txt" ;;
    link) printf '%s\0file/keys.bmp/.~qs-stage-1-1.tmp/\0end\0' "$header" >"$E2E_TMP/j" &&
        ln -s "$E2E_TMP/j" "$journal" ;;
    device) mknod "$journal" c 1 3 ;;
    huge) truncate -s 300M "$journal" ;;
    stranger) printf '%s\0file/keys.bmp/readme.txt/\0end\0' "$header" >"$journal" ;;
    folder-stage) printf '%s\0file/ti59-6.bmp/.~qs-stage-7-7.tmp/\0end\0' "$header" >"$journal" &&
        mkdir "$bmps/.~qs-stage-7-7.tmp" ;;
    *) fail "unknown variant '$E2E_VARIANT'" ;;
    esac
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
    open_skin blue Down
    press alt+o
    wait_dialog refused
    snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
    expect_same "the start or the refused apply changed files" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
    dismiss_dialog
    say "removing what was planted and pressing OK again"
    rm -rf "$journal" "$bmps/.~qs-stage-7-7.tmp"
    expected_after_apply "$bmps" "$skins/blue" "$E2E_TMP/expected"
    press alt+o
    expect_applied
    contents "$E2E_TMP/expected" >"$E2E_LOGS/expected"
    contents "$bmps" >"$E2E_LOGS/after"
    expect_same "the apply once the file was removed did not put blue in place" \
        "$E2E_LOGS/expected" "$E2E_LOGS/after"
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
[[ -z $(hidden) ]] || fail "hidden files left: $(hidden)"
e2e_pass
