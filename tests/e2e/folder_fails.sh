#!/usr/bin/env bash
# A folder of the directory list that cannot be opened: the user highlights
# it from the keyboard and presses Enter. A message box says why (the widget
# tests check its words); after Enter the window is still open, the directory
# list shows what it showed before and OK is still off. Nothing on disk changes; Alt+E ends
# the program with 0.
#   removed   blue, the first subfolder of the skins folder, is removed after
#             it was listed
#   no-permission  blue may not be read by the user: as root the program is
#             run as nobody and blue is root's alone; as anyone else blue
#             has mode 000
#   odd-name  the skins folder holds a host folder named a\b, which Windows
#             cannot hold, beside a folder a holding b with bitmaps: the
#             one the name would stand for if read as a Windows path
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"

add_drive c
add_drive d
put_simulator_on_d
case $E2E_VARIANT in
removed)
    walk=(Down)
    break_it() { rm -r "$skins/blue"; }
    ;;
no-permission)
    walk=(Down)
    if ((EUID == 0)); then
        command -v setpriv >/dev/null || fail "setpriv is missing (tools/install-deps.sh)"
        # Everything but blue stays readable for nobody.
        chmod 0755 "$E2E_TMP" "$E2E_TMP/runtime"
        E2E_RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
        break_it() { chmod 0700 "$skins/blue"; }
    else
        break_it() { chmod 0000 "$skins/blue"; }
    fi
    ;;
odd-name)
    put_skins "$skins/a\\b" ivory
    put_skins "$skins/a/b" ivory
    # Subfolders: a, a\b, blue, ...
    walk=(Down Down)
    break_it() { :; }
    ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac

# Top and height of the highlighted row of Dir1 in shot <name>, focused or
# not (a focused one is shaded): the first run of pixels other than the
# list's own colour, at least 10 high.
highlighted_row() {
    convert "$E2E_SHOTS/$1.png" -crop "1x$((DIR_LIST_BOTTOM - DIR_LIST_TOP))+$DIR_LIST_X+$DIR_LIST_TOP" \
        +repage txt:- | awk -v top="$DIR_LIST_TOP" '
        NR > 1 {
            split($1, xy, /[,:]/)
            if ($3 != "#C0C0FF") { if (!run) start = xy[2]; run++; next }
            if (run >= 10) { print start + top, run; exit }
            run = 0
        }'
}

start_app "$(drive c)" "$skins/quvex-skins"
if ((${#E2E_RUN_AS[@]})); then
    [[ $(awk '/^Uid:/ { print $2 }' "/proc/$APP_PID/status") == 65534 ]] ||
        fail "the program does not run as nobody"
fi
press Tab "${walk[@]}"
break_it
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-before"
shot before
highlight=$(highlighted_row before)
[[ -n $highlight ]] || fail "no highlighted folder in the directory list (shots/before.png)"
press Return
wait_dialog message
expect_running
dismiss_dialog
expect_running

# The highlighted row is left out of the comparison: once the message box
# has closed, a window manager may or may not give the list its focus frame.
without_highlight() {
    local top=$((${highlight% *} - DIR_LIST_TOP)) height=${highlight#* }
    convert "$E2E_SHOTS/$1.png" -crop "$DIR_LIST_AREA" +repage -fill black \
        -draw "rectangle 0,$top 999,$((top + height - 1))" "$E2E_SHOTS/$2.png"
}
dir_list_back() {
    shot after && [[ $(highlighted_row after) == "$highlight" ]] &&
        without_highlight before dir-list-before && without_highlight after dir-list-after &&
        same_picture dir-list-before dir-list-after
}
wait_until 10 "the directory list to show what it showed (shots/dir-list-*.png)" dir_list_back
ok_disabled || fail "OK was turned on by a folder that did not open"

press alt+e
expect_exit_status 0
snapshot "$E2E_WORLD" >"$E2E_LOGS/world-after"
expect_same "a file changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"
e2e_pass
