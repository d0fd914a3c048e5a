#!/usr/bin/env bash
# The setup under Wine, as a user runs it:
#   - with no simulator found and no /D=, it ends with status 2 and writes nothing;
#   - shown, it starts on the licence; its folder page is saved as a picture
#     (to QS_SETUP_SHOT too, when set); nothing is written before Install;
#   - per user (/CurrentUser) into the simulator at C:\quvex: the program,
#     the pack, the licence files and the default skins.ini in C:\quvex\skins,
#     a Start menu shortcut whose target and working folder are read back
#     from the .lnk, and the uninstall entry in HKCU with every value;
#   - the program started from the shortcut's working folder and target: the
#     pack unpacked, the window shown; a setup run meanwhile stops with
#     status 3 and changes nothing;
#   - a second setup updates the program and keeps an edited skins.ini and
#     every skin byte for byte;
#   - the entry's quiet uninstall removes what the setup put there and
#     nothing else;
#   - for all users (Wine runs it elevated) into a /D= folder with spaces and
#     non-ASCII letters: HKLM and the common Start menu; a setup without /D=
#     then goes to that folder, not to C:\quvex; a changed skins.zip
#     outlives the uninstall;
#   - into a folder whose path has no "quvex", no skins.ini: the chooser
#     would take c:\quvex as its simulator from one;
#   - the setup is at most 2 MB larger than the program under xz -9.
#
#   setup.sh <quvex-skins.exe> <resources dir> <quvex-skins-setup.exe>
export E2E_WINDOWS=1
E2E_DEADLINE=${E2E_DEADLINE:-180}
# shellcheck source=../e2e/lib/all.sh
source "$(dirname "$0")/../e2e/lib/all.sh"
source "$(dirname "$0")/wine_world.sh"
e2e_init "$@"
program=$E2E_PROGRAM pack=$E2E_RESOURCES/skins.zip setup=$E2E_VARIANT
root=$(cd "$(dirname "$0")/../.." && pwd)
[[ -f $setup ]] || fail "no setup: '$setup' (tools/windows/build.sh makes it)"
# Non-ASCII arguments reach Wine through the locale.
export LC_ALL=C.UTF-8
wine_world
# The setup may be at most 2 MB larger than the program compressed alone.
xz -9 -c "$program" | wc -c >"$E2E_LOGS/program.xz.size" &
xz_pid=$!
cp "$setup" "$C/windows/temp/setup-under-test.exe"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\quvex-skins'

# run_setup EXPECTED-STATUS ARGS...: the setup, to its end, with the command
# line typed as given: /D= takes the rest of it, unquoted, spaces and all.
# Through cmd, from a path without spaces, so that nothing is quoted.
run_setup() {
    local want=$1 status=0
    shift
    say "setup $*"
    wine cmd /c "C:\\windows\\temp\\setup-under-test.exe $*" >>"$E2E_LOGS/setup.log" 2>&1 || status=$?
    ((status == want)) || fail "the setup $* ended with status $status, not $want"
}

# reg_value ROOT NAME: one value of the uninstall entry, "" when absent;
# read from an export, which keeps every letter (reg query prints in the
# console's code page). An export that fails while the key is there is
# tried again: a Wine process start fails now and then on a loaded machine.
reg_value() {
    local file=$E2E_LOGS/entry.reg try
    for try in 1 2 3; do
        rm -f "$file"
        wine reg export "$1\\$key" "$(winepath -w "$file")" /y >>"$E2E_LOGS/reg.log" 2>&1 && break
        has_entry "$1" || return 0
        say "reg export of the $1 entry failed (try $try, logs/reg.log)" >&2
    done
    [[ -f $file ]] || fail "the $1 entry cannot be exported (logs/reg.log)"
    python3 - "$file" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-16").read()
for line in text.splitlines():
    m = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
    if not m or m.group(1) != sys.argv[2]:
        continue
    value = m.group(2)
    if value.startswith('"'):
        print(re.sub(r"\\(.)", r"\1", value[1:-1]))
    elif value.startswith("dword:"):
        print(int(value[6:], 16))
PY
}
has_entry() { wine reg query "$1\\$key" >/dev/null 2>&1; }

host_of() { # C:\a\b -> the host path in this prefix
    local p=${1#[Cc]:}
    printf '%s%s\n' "$C" "${p//\\//}"
}

# simulator HOSTDIR: bitmaps, a skin and both looks, as an apply leaves them.
simulator() {
    mkdir -p "$1/bmps" "$1/skins/my own" "$1/skins/(previous look)" "$1/skins/(original look)"
    local f
    for f in ti59-6 ti59-1; do
        convert -size 12x8 xc:gray "bmp3:$1/bmps/$f.bmp"
        convert -size 12x8 xc:blue "bmp3:$1/skins/my own/$f.bmp"
        cp "$1/bmps/$f.bmp" "$1/skins/(original look)/$f.bmp"
        cp "$1/bmps/$f.bmp" "$1/skins/(previous look)/$f.bmp"
    done
}

# expect_installed SKINS-HOSTDIR: the files the setup puts there, as built.
expect_installed() {
    cmp -s "$program" "$1/quvex-skins.exe" || fail "quvex-skins.exe is not the program"
    cmp -s "$pack" "$1/skins.zip" || fail "skins.zip is not the pack"
    cmp -s "$root/LICENSE" "$1/LICENSE.txt" || fail "LICENSE.txt is not the licence"
    cmp -s "$root/THIRD-PARTY-NOTICES.txt" "$1/THIRD-PARTY-NOTICES.txt" ||
        fail "THIRD-PARTY-NOTICES.txt is not the notices"
    [[ $(cat "$1/skins.ini") == $'[Directories]\r\nquvex=bmps\r\nskins=skins\r' ]] ||
        fail "skins.ini is not the default: $(cat -A "$1/skins.ini")"
}

# expect_entry ROOT SKINS-WINDIR UNINSTALL-FLAGS: every value of the entry.
expect_entry() {
    local root_key=$1 dir=$2 flags=$3 name want got
    local -A values=(
        [DisplayName]="QUVEX Skins" [DisplayIcon]="$dir\\quvex-skins.exe,0"
        [DisplayVersion]=2.0.0.0 [Publisher]="The quvex-skins authors" [InstallLocation]="$dir"
        [UninstallString]="\"$dir\\quvex-skins-uninstall.exe\"$flags"
        [QuietUninstallString]="\"$dir\\quvex-skins-uninstall.exe\"$flags /S")
    for name in "${!values[@]}"; do
        got=$(reg_value "$root_key" "$name")
        [[ $got == "${values[$name]}" ]] || fail "$root_key $name is '$got', not '${values[$name]}'"
    done
    got=$(reg_value "$root_key" EstimatedSize)
    want=$(du -k --apparent-size -c "$(host_of "$dir")"/{quvex-skins.exe,quvex-skins-uninstall.exe,skins.zip,*.txt} |
        tail -n 1 | cut -f1)
    ((got > 0 && (got - want) * (got - want) <= 25)) ||
        fail "EstimatedSize is $((got)) KB, the files take $want KB"
}

# expect_shortcut LNK TARGET WORKDIR: the fields as the shell reads them;
# sets LNK_TARGET and LNK_DIR.
expect_shortcut() {
    [[ -f $1 ]] || fail "no shortcut at $1"
    { read -r LNK_TARGET && read -r LNK_DIR; } < <(python3 "$root/tests/windows/lnk_fields.py" "$1")
    [[ $LNK_TARGET == "$2" ]] || fail "the shortcut's target is '$LNK_TARGET', not '$2'"
    [[ $LNK_DIR == "$3" ]] || fail "the shortcut's working folder is '$LNK_DIR', not '$3'"
}

# uninstall ROOT: the entry's quiet uninstall command, to its end (the
# uninstaller goes on from a copy of itself in the temp folder).
uninstall() {
    local line exe
    line=$(reg_value "$1" QuietUninstallString)
    [[ $line =~ ^\"([^\"]+)\"(.*)$ ]] || fail "QuietUninstallString: '$line'"
    exe=${BASH_REMATCH[1]}
    read -ra args <<<"${BASH_REMATCH[2]}"
    say "uninstall: $line"
    local status=0
    wine "$exe" "${args[@]}" >>"$E2E_LOGS/setup.log" 2>&1 || status=$?
    ((status == 0)) || fail "the uninstaller ended with status $status (logs/setup.log)"
    wineserver -w
}

# expect_uninstalled ROOT SIM LNK [NAME...]: the entry's uninstall removes
# the program, the uninstaller, the licence files and NAMEs (./skins/...) from
# SIM, the shortcut LNK and the entry, and nothing else.
expect_uninstalled() {
    local root_key=$1 dir=$2 lnk=$3
    shift 3
    snapshot "$dir" ./skins/quvex-skins.exe ./skins/quvex-skins-uninstall.exe ./skins/LICENSE.txt \
        ./skins/THIRD-PARTY-NOTICES.txt "$@" >"$E2E_LOGS/uninstall-before"
    uninstall "$root_key"
    snapshot "$dir" >"$E2E_LOGS/uninstall-after"
    expect_same "the $root_key uninstall did not remove exactly what the setup put there" \
        "$E2E_LOGS/uninstall-before" "$E2E_LOGS/uninstall-after"
    [[ ! -e $lnk ]] || fail "the uninstall left $lnk"
    ! has_entry "$root_key" || fail "the uninstall left the $root_key entry"
}

run_setup 2 /S /CurrentUser
[[ -z $(find "$C" -iname 'quvex*' -print -quit) ]] || fail "a setup without a folder wrote something"
has_entry HKCU || has_entry HKLM && fail "a setup without a folder made an entry"

sim=$C/quvex skins=$C/quvex/skins
simulator "$sim"
snapshot "$sim" >"$E2E_LOGS/first-before"

say "the setup's pages, up to the folder page"
wine "$setup" >>"$E2E_LOGS/setup.log" 2>&1 &
E2E_OTHER_PIDS+=($!)
# NSIS ends the title with a space where a page could name itself.
setup_shown() { [[ -n $(xdotool search --onlyvisible --name '^QUVEX Skins Setup ?$' 2>/dev/null) ]]; }
wait_until 60 "the setup's window" setup_shown
# Enter takes the default button: I Agree, then Next.
xdotool key Return
sleep 1
xdotool key Return
sleep 2
import -window root "$E2E_SHOTS/folder-page.png"
[[ -z ${QS_SETUP_SHOT:-} ]] || convert "$E2E_SHOTS/folder-page.png" -trim +repage "$QS_SETUP_SHOT"
stop_wine
wineserver -w
snapshot "$sim" >"$E2E_LOGS/pages-after"
expect_same "the setup wrote before Install" "$E2E_LOGS/first-before" "$E2E_LOGS/pages-after"
has_entry HKCU || has_entry HKLM && fail "the setup made an entry before Install"

run_setup 0 /S /CurrentUser
expect_installed "$skins"
snapshot "$sim" ./skins/quvex-skins.exe ./skins/quvex-skins-uninstall.exe ./skins/skins.zip \
    ./skins/LICENSE.txt ./skins/THIRD-PARTY-NOTICES.txt ./skins/skins.ini >"$E2E_LOGS/first-after"
expect_same "the setup put more than its files there" "$E2E_LOGS/first-before" "$E2E_LOGS/first-after"
expect_entry HKCU 'C:\quvex\skins' ""
has_entry HKLM && fail "a per-user setup made an entry for all users"
menu=$(find "$C/users" -path '*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/QUVEX Skins.lnk')
expect_shortcut "$menu" 'C:\quvex\skins\quvex-skins.exe' 'C:\quvex\skins'
[[ $(reg_value HKCU StartMenuShortcut) == *'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\QUVEX Skins.lnk' ]] ||
    fail "the entry does not record the user's Start menu shortcut"
# Only the desktops themselves: a user's shell folders may link to the host's
# home, which a deep walk would follow out of the prefix.
[[ -z $(find -L "$C"/users/*/ -maxdepth 1 -iname desktop -exec find -L {} -maxdepth 1 -iname '*.lnk' \;) ]] ||
    fail "a desktop shortcut nobody asked for"

say "starting the program as the Start menu shortcut starts it"
start_app "$(host_of "$LNK_DIR")" "$LNK_TARGET"
# quvex is the pack's last look to be moved into place.
unpacked() { [[ -d $skins/quvex ]]; }
wait_until 30 "the pack to be unpacked into $skins" unpacked
expect_pack_unpacked "$skins"

say "a setup while the chooser runs"
printf 'older build\n' >"$E2E_LOGS/old.exe"
snapshot "$sim" >"$E2E_LOGS/running-before"
run_setup 3 /S /CurrentUser
snapshot "$sim" >"$E2E_LOGS/running-after"
expect_same "a setup while the chooser ran changed the folder" "$E2E_LOGS/running-before" "$E2E_LOGS/running-after"
press alt+e
expect_exit_status 0

say "a second setup over an edited skins.ini and an older program"
printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\nedited=yes\r\n' >"$skins/skins.ini"
cp "$E2E_LOGS/old.exe" "$skins/quvex-skins.exe"
snapshot "$sim" ./skins/quvex-skins.exe >"$E2E_LOGS/second-before"
run_setup 0 /S /CurrentUser
snapshot "$sim" ./skins/quvex-skins.exe >"$E2E_LOGS/second-after"
expect_same "the second setup changed more than the program" "$E2E_LOGS/second-before" "$E2E_LOGS/second-after"
cmp -s "$program" "$skins/quvex-skins.exe" || fail "the second setup did not update the program"

expect_uninstalled HKCU "$sim" "$menu" ./skins/skins.zip

say "for all users, into a folder with spaces and non-ASCII letters"
other='C:\Mes Émulateurs\quvex'
osim=$(host_of "$other")
simulator "$osim"
run_setup 0 /S "/D=$other"
oskins=$osim/skins
expect_installed "$oskins"
expect_entry HKLM "$other\\skins" " /AllUsers"
common="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/QUVEX Skins.lnk"
expect_shortcut "$common" "$other\\skins\\quvex-skins.exe" "$other\\skins"
say "again without /D=: the folder of the entry, not C:\\quvex"
run_setup 0 /S
[[ ! -e $skins/quvex-skins.exe ]] || fail "the setup took C:\\quvex over the folder chosen last time"
expect_installed "$oskins"
printf 'changed by the user\n' >>"$oskins/skins.zip"
expect_uninstalled HKLM "$osim" "$common"

say "into a folder whose path has no quvex: no skins.ini, which would send the chooser to c:\\quvex"
third=$(host_of 'C:\Rechner\Simulator')
simulator "$third"
run_setup 0 /S /CurrentUser '/D=C:\Rechner\Simulator'
cmp -s "$program" "$third/skins/quvex-skins.exe" || fail "the program is not in C:\\Rechner\\Simulator\\skins"
[[ ! -e $third/skins/skins.ini ]] || fail "a skins.ini that leads the chooser to c:\\quvex"

wait "$xz_pid"
compressed=$(<"$E2E_LOGS/program.xz.size") size=$(stat -c %s "$setup")
say "setup $size bytes, the program alone under xz -9 $compressed bytes"
((size - compressed <= 2 * 1024 * 1024)) || fail "the setup is $(((size - compressed) / 1024)) KB over the program compressed alone"
e2e_pass
