#!/usr/bin/env bash
# What is on the medium when the program says done, read from strace's log
# of the whole program (every file call, and the flushes):
#   apply   OK on blue: every staged bitmap (in the apply's work folder) and
#           the placing journal are written before one syncfs, the work and
#           bitmap folders are synced after it, and all come before the
#           first staged bitmap is renamed into place; the commit mark is
#           synced before the program ends; the previous look's record is
#           flushed before it is renamed into place, and the look folder
#           synced after.
#   unpack  the first start: every unpacked file is written before one
#           syncfs and the hidden folder synced, before the marker folder
#           quvex is made; the hidden folder's note of it is flushed and
#           the hidden folder synced before quvex is made; quvex, holding
#           its filling mark, is synced before anything moves in and
#           before its filling mark goes.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"
command -v strace >/dev/null || fail "strace is missing (tools/install-deps.sh)"

add_drive c
add_drive d
log=$E2E_LOGS/strace.log
# shellcheck disable=SC2054  # the commas are strace's
E2E_RUN_AS=(strace -f -qq -y -o "$log"
    -e trace=%file,write,pwrite64,copy_file_range,sendfile,fsync,fdatasync,syncfs)

# A call another thread interrupts is logged in two lines, "<unfinished ...>"
# and "resumed"; the patterns match its first, a failed call ends "= -1".
# first_line <ERE>: the number of the first line of the log matching, or "".
first_line() { grep -nE -- "$1" "$log" | grep -v ' = -1 ' | head -n 1 | cut -d: -f1 || true; }
last_line() { grep -nE -- "$1" "$log" | grep -v ' = -1 ' | tail -n 1 | cut -d: -f1 || true; }
# first_after <line> <ERE>: the first line after <line> matching.
first_after() {
    grep -nE -- "$2" "$log" | grep -v ' = -1 ' | cut -d: -f1 | awk -v l="${1:-0}" '$1 > l { print; exit }'
}
# before <what> <earlier line> <later line>
before() {
    [[ -n $2 && -n $3 ]] || fail "$1: not in the log (lines '$2', '$3'; see $log)"
    (($2 < $3)) || fail "$1 (line $2 is not before line $3 of $log)"
    say "ok: $1 (lines $2 < $3)"
}

case $E2E_VARIANT in
apply)
    put_simulator_on_d
    start_on_blue
    press alt+o
    expect_applied
    dir=$(printf '%s' "$bmps" | sed 's/[][\.*^$]/\\&/g')
    stage="$dir/\.~qs-work-[0-9-]+\.tmp/s[0-9]+"
    data=$(last_line "^[0-9]+ +(write|pwrite64|copy_file_range|sendfile)\(.*<$stage>")
    sync=$(first_line "^[0-9]+ +syncfs\([0-9]+<$dir>")
    folder=$(first_after "$sync" "^[0-9]+ +fsync\([0-9]+<$dir>")
    work=$(first_after "$sync" "^[0-9]+ +fsync\([0-9]+<$dir/\.~qs-work-[0-9-]+\.tmp>")
    place=$(first_line "^[0-9]+ +rename\(\"$stage\"")
    mark=$(first_line "^[0-9]+ +rename\(\"$dir/\.~qs-apply-journal\.tmp\", \"$dir/\.~qs-apply-committed\.tmp\"")
    after=$(first_after "$mark" "^[0-9]+ +fsync\([0-9]+<$dir>")
    placing=$(first_line "^[0-9]+ +rename\(\"$dir/\.~qs-apply-placing\.tmp\"")
    before "the last staged byte is written before the syncfs" "$data" "$sync"
    before "the placing journal is written before the syncfs" "$placing" "$sync"
    before "the syncfs comes before the folder's fsync" "$sync" "$folder"
    before "the folder's fsync comes before the first bitmap is put in place" "$folder" "$place"
    before "the work folder's fsync comes before the first bitmap is put in place" "$work" "$place"
    before "the first bitmap is put in place before the commit mark" "$place" "$mark"
    before "the commit mark is synced before the program ends" "$mark" "$after"
    look=$(printf '%s' "$skins/(previous look)" | sed 's/[][\.*^$()]/\\&/g')
    record=$(first_line "^[0-9]+ +fdatasync\([0-9]+<$look/\.~qs-look-record-new\.tmp>")
    named=$(first_line "^[0-9]+ +rename\(\"$look/\.~qs-look-record-new\.tmp\", \"$look/\.~qs-look-record\.tmp\"")
    listed=$(first_after "$named" "^[0-9]+ +fsync\([0-9]+<$look>")
    before "the look's record is flushed before it is renamed into place" "$record" "$named"
    before "the look folder is synced after the record's rename" "$named" "$listed"
    ;;
unpack)
    skins=$(drive d)/quvex/skins
    put_program "$skins"
    put_pack "$(drive c)"
    start_app "$(drive c)" "$skins/quvex-skins"
    expect_pack_unpacked "$skins"
    press alt+e
    expect_exit_status 0
    dir=$(printf '%s' "$skins" | sed 's/[][\.*^$]/\\&/g')
    # The unpacked files, not the hidden folder's own note of what it fills.
    data=$(last_line "^[0-9]+ +(write|pwrite64)\([0-9]+<$dir/\.~qs-staging-[^/>]*/[^.]")
    sync=$(first_line "^[0-9]+ +syncfs\([0-9]+<$dir/\.~qs-staging-[^>]*>")
    staged=$(first_after "$sync" "^[0-9]+ +fsync\([0-9]+<$dir/\.~qs-staging-[^/>]*>")
    marker=$(first_line "^[0-9]+ +mkdir\(\"$dir/quvex\"")
    synced=$(first_line "^[0-9]+ +fsync\([0-9]+<$dir/quvex>")
    unmark=$(first_line "^[0-9]+ +unlink\(\"$dir/quvex/\.~qs-filling\.tmp\"")
    note="$dir/\.~qs-staging-[^/>]*/\.~qs-fill-note-[0-9-]+\.tmp"
    noted=$(last_line "^[0-9]+ +(write|pwrite64)\([0-9]+<$note>")
    flushed=$(first_after "$noted" "^[0-9]+ +fdatasync\([0-9]+<$note>")
    named=$(first_after "$flushed" "^[0-9]+ +fsync\([0-9]+<$dir/\.~qs-staging-[^/>]*>")
    moved=$(first_line "^[0-9]+ +rename\(\"[^\"]*\", \"$dir/quvex/")
    before "the last unpacked byte is written before the syncfs" "$data" "$sync"
    before "the syncfs comes before the hidden folder's fsync" "$sync" "$staged"
    before "the hidden folder is synced before the marker folder is made" "$staged" "$marker"
    before "the marker folder is synced before its filling mark goes" "$synced" "$unmark"
    before "the last note is flushed before the marker folder is made" "$flushed" "$marker"
    before "the hidden folder is synced after the last note" "$flushed" "$named"
    before "the hidden folder is synced before the marker folder is made" "$named" "$marker"
    before "the marker folder, marked, is synced before anything moves in" "$synced" "$moved"
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
e2e_pass
