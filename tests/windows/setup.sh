#!/usr/bin/env bash
# The setup under Wine, as a user runs it silently:
#   - with no simulator found and no /D=, it ends with status 2 and writes nothing;
#   - shown, it starts on the licence; its folder page is saved as a picture
#     (to QS_SETUP_SHOT too, when set); nothing is written before Install;
#   - per user (/CurrentUser) into the simulator at C:\quvex: the program,
#     the pack, the licence files and the default skins.ini in C:\quvex\skins,
#     a Start menu shortcut whose target and working folder are read back
#     from the .lnk, and the uninstall entry in HKCU with every value;
#   - the shortcut started as the shell starts it: the pack unpacked, the
#     window shown; a setup run meanwhile stops with status 3 and changes
#     nothing;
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
# Arguments: the setup, the program and the pack it carries.
source "$(dirname "$0")/lib.sh"
setup=${1:?usage: setup.sh quvex-skins-setup.exe quvex-skins.exe skins.zip}
program=${2:?} pack=${3:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
for f in "$setup" "$program" "$pack"; do [[ -f $f ]] || { echo "no file $f" >&2 && exit 1; }; done
# Non-ASCII arguments reach Wine through the locale.
export LC_ALL=C.UTF-8
win_init
# The setup may be at most 2 MB larger than the program compressed alone.
xz -9 -c "$program" | wc -c >"$WIN_TMP/program.xz.size" &
xz_pid=$!
cp "$setup" "$WIN_C/windows/temp/setup-under-test.exe"
# The user's shell folders link to the host's home: here to folders of the
# run, so that a shortcut on the desktop is seen and the home stays as it is.
# (Wine hangs on shell folders made plain folders.)
for link in "$WIN_C"/users/*/*; do
    [[ -L $link ]] || continue
    mkdir -p "$WIN_TMP/home/${link##*/}"
    ln -sfn "$WIN_TMP/home/${link##*/}" "$link"
done
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\quvex-skins'

# run_setup EXPECTED-STATUS ARGS...: the setup, to its end, with the command
# line typed as given: /D= takes the rest of it, unquoted, spaces and all.
# Through cmd, from a path without spaces, so that nothing is quoted.
run_setup() {
    local want=$1 status=0
    shift
    say "setup $*"
    wine cmd /c "C:\\windows\\temp\\setup-under-test.exe $*" >>"$WIN_TMP/setup.log" 2>&1 || status=$?
    ((status == want)) || win_fail "the setup $* ended with status $status, not $want"
}

# reg_value ROOT NAME: one value of the uninstall entry, "" when absent;
# read from an export, which keeps every letter (reg query prints in the
# console's code page).
reg_value() {
    local file=$WIN_TMP/entry.reg
    rm -f "$file"
    wine reg export "$1\\$key" "$(winepath -w "$file")" /y >/dev/null 2>&1 || return 0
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

# A folder's files and folders, each file with its bytes' hash, except the
# names given (./NAME).
snapshot() {
    local dir=$1 path
    shift
    (cd "$dir" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r path; do
        [[ " $* " == *" $path "* ]] && continue
        if [[ -d $path ]]; then
            echo "folder $path"
        else
            echo "$(sha256sum <"$path" | cut -c1-64) $path"
        fi
    done)
}

host_of() { # C:\a\b -> the host path in this prefix
    local p=${1#[Cc]:}
    printf '%s%s\n' "$WIN_C" "${p//\\//}"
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
    cmp -s "$program" "$1/quvex-skins.exe" || win_fail "quvex-skins.exe is not the program"
    cmp -s "$pack" "$1/skins.zip" || win_fail "skins.zip is not the pack"
    cmp -s "$root/LICENSE" "$1/LICENSE.txt" || win_fail "LICENSE.txt is not the licence"
    cmp -s "$root/THIRD-PARTY-NOTICES.txt" "$1/THIRD-PARTY-NOTICES.txt" ||
        win_fail "THIRD-PARTY-NOTICES.txt is not the notices"
    [[ $(cat "$1/skins.ini") == $'[Directories]\r\nquvex=bmps\r\nskins=skins\r' ]] ||
        win_fail "skins.ini is not the default: $(cat -A "$1/skins.ini")"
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
        [[ $got == "${values[$name]}" ]] || win_fail "$root_key $name is '$got', not '${values[$name]}'"
    done
    got=$(reg_value "$root_key" EstimatedSize)
    want=$(du -k --apparent-size -c "$(host_of "$dir")"/{quvex-skins.exe,quvex-skins-uninstall.exe,skins.zip,*.txt} |
        tail -n 1 | cut -f1)
    ((got > 0 && (got - want) * (got - want) <= 25)) ||
        win_fail "EstimatedSize is $((got)) KB, the files take $want KB"
}

# expect_shortcut LNK TARGET WORKDIR: the fields as the shell reads them.
expect_shortcut() {
    [[ -f $1 ]] || win_fail "no shortcut at $1"
    mapfile -t fields < <(python3 "$root/tests/windows/lnk_fields.py" "$1")
    [[ ${fields[0]} == "$2" ]] || win_fail "the shortcut's target is '${fields[0]}', not '$2'"
    [[ ${fields[1]} == "$3" ]] || win_fail "the shortcut's working folder is '${fields[1]}', not '$3'"
}

# uninstall ROOT: the entry's quiet uninstall command, to its end (the
# uninstaller goes on from a copy of itself in the temp folder).
uninstall() {
    local line exe
    line=$(reg_value "$1" QuietUninstallString)
    [[ $line =~ ^\"([^\"]+)\"(.*)$ ]] || win_fail "QuietUninstallString: '$line'"
    exe=${BASH_REMATCH[1]}
    read -ra args <<<"${BASH_REMATCH[2]}"
    say "uninstall: $line"
    wine "$exe" "${args[@]}" >>"$WIN_TMP/setup.log" 2>&1 || win_fail "the uninstaller failed"
    wineserver -w
}

run_setup 2 /S /CurrentUser
[[ -z $(find "$WIN_C" -iname 'quvex*' -print -quit) ]] || win_fail "a setup without a folder wrote something"
has_entry HKCU || has_entry HKLM && win_fail "a setup without a folder made an entry"

sim=$WIN_C/quvex skins=$WIN_C/quvex/skins
simulator "$sim"
snapshot "$sim" >"$WIN_TMP/first-before"

say "the setup's pages, up to the folder page"
wine "$setup" >>"$WIN_TMP/setup.log" 2>&1 &
WIN_APP_PID=$!
# NSIS ends the title with a space where a page could name itself.
wait_window "QUVEX Skins Setup ?"
# Enter takes the default button: I Agree, then Next.
xdotool key Return
sleep 1
xdotool key Return
sleep 2
import -window root "$WIN_TMP/folder-page.png"
[[ -z ${QS_SETUP_SHOT:-} ]] || convert "$WIN_TMP/folder-page.png" -trim +repage "$QS_SETUP_SHOT"
wineserver -k
wait "$WIN_APP_PID" || true
WIN_APP_PID=
snapshot "$sim" >"$WIN_TMP/pages-after"
diff -u "$WIN_TMP/first-before" "$WIN_TMP/pages-after" >&2 || win_fail "the setup wrote before Install"
has_entry HKCU || has_entry HKLM && win_fail "the setup made an entry before Install"

run_setup 0 /S /CurrentUser
expect_installed "$skins"
snapshot "$sim" ./skins/quvex-skins.exe ./skins/quvex-skins-uninstall.exe ./skins/skins.zip \
    ./skins/LICENSE.txt ./skins/THIRD-PARTY-NOTICES.txt ./skins/skins.ini >"$WIN_TMP/first-after"
diff -u "$WIN_TMP/first-before" "$WIN_TMP/first-after" >&2 || win_fail "the setup put more than its files there"
expect_entry HKCU 'C:\quvex\skins' ""
has_entry HKLM && win_fail "a per-user setup made an entry for all users"
menu=$(find "$WIN_C/users" -path '*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/QUVEX Skins.lnk')
expect_shortcut "$menu" 'C:\quvex\skins\quvex-skins.exe' 'C:\quvex\skins'
[[ $(reg_value HKCU StartMenuShortcut) == *'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\QUVEX Skins.lnk' ]] ||
    win_fail "the entry does not record the user's Start menu shortcut"
[[ -z $(find -L "$WIN_C/users" -ipath '*/desktop/*' -name '*.lnk') ]] || win_fail "a desktop shortcut nobody asked for"

say "starting the Start menu shortcut"
wine start /unix "$menu" >>"$WIN_TMP/program.log" 2>&1
wait_window "QUVEX Skins"
unpacked() { [[ -d $skins/quvex ]]; }
wait_until 30 "the pack to be unpacked into $skins" unpacked
mkdir "$WIN_TMP/pack"
bsdtar -xf "$pack" -C "$WIN_TMP/pack"
while IFS= read -r f; do
    cmp -s "$WIN_TMP/pack/$f" "$skins/$f" || win_fail "the pack is not unpacked whole: $f"
done < <(cd "$WIN_TMP/pack" && find . -type f)

say "a setup while the chooser runs"
printf 'older build\n' >"$WIN_TMP/old.exe"
snapshot "$sim" >"$WIN_TMP/running-before"
run_setup 3 /S /CurrentUser
snapshot "$sim" >"$WIN_TMP/running-after"
diff -u "$WIN_TMP/running-before" "$WIN_TMP/running-after" >&2 || win_fail "a setup while the chooser ran changed the folder"
wineserver -k
wineserver -w

say "a second setup over an edited skins.ini and an older program"
printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\nedited=yes\r\n' >"$skins/skins.ini"
cp "$WIN_TMP/old.exe" "$skins/quvex-skins.exe"
snapshot "$sim" ./skins/quvex-skins.exe >"$WIN_TMP/second-before"
run_setup 0 /S /CurrentUser
snapshot "$sim" ./skins/quvex-skins.exe >"$WIN_TMP/second-after"
diff -u "$WIN_TMP/second-before" "$WIN_TMP/second-after" >&2 || win_fail "the second setup changed more than the program"
cmp -s "$program" "$skins/quvex-skins.exe" || win_fail "the second setup did not update the program"

snapshot "$sim" ./skins/quvex-skins.exe ./skins/quvex-skins-uninstall.exe ./skins/skins.zip \
    ./skins/LICENSE.txt ./skins/THIRD-PARTY-NOTICES.txt >"$WIN_TMP/kept-before"
uninstall HKCU
snapshot "$sim" >"$WIN_TMP/kept-after"
diff -u "$WIN_TMP/kept-before" "$WIN_TMP/kept-after" >&2 || win_fail "the uninstall did not remove exactly what the setup put there"
[[ ! -e $menu ]] || win_fail "the uninstall left the shortcut"
has_entry HKCU && win_fail "the uninstall left the entry"

say "for all users, into a folder with spaces and non-ASCII letters"
other='C:\Mes Émulateurs\quvex'
osim=$(host_of "$other")
simulator "$osim"
run_setup 0 /S "/D=$other"
oskins=$osim/skins
expect_installed "$oskins"
expect_entry HKLM "$other\\skins" " /AllUsers"
common="$WIN_C/ProgramData/Microsoft/Windows/Start Menu/Programs/QUVEX Skins.lnk"
expect_shortcut "$common" "$other\\skins\\quvex-skins.exe" "$other\\skins"
say "again without /D=: the folder of the entry, not C:\\quvex"
run_setup 0 /S
[[ ! -e $skins/quvex-skins.exe ]] || win_fail "the setup took C:\\quvex over the folder chosen last time"
expect_installed "$oskins"
printf 'changed by the user\n' >>"$oskins/skins.zip"
snapshot "$osim" ./skins/quvex-skins.exe ./skins/quvex-skins-uninstall.exe ./skins/LICENSE.txt \
    ./skins/THIRD-PARTY-NOTICES.txt >"$WIN_TMP/other-before"
uninstall HKLM
snapshot "$osim" >"$WIN_TMP/other-after"
diff -u "$WIN_TMP/other-before" "$WIN_TMP/other-after" >&2 || win_fail "the uninstall for all users removed too much or too little"
[[ ! -e $common ]] || win_fail "the uninstall left the common shortcut"
has_entry HKLM && win_fail "the uninstall left the entry for all users"

say "into a folder whose path has no quvex: no skins.ini, which would send the chooser to c:\\quvex"
third=$(host_of 'C:\Rechner\Simulator')
simulator "$third"
run_setup 0 /S /CurrentUser '/D=C:\Rechner\Simulator'
cmp -s "$program" "$third/skins/quvex-skins.exe" || win_fail "the program is not in C:\\Rechner\\Simulator\\skins"
[[ ! -e $third/skins/skins.ini ]] || win_fail "a skins.ini that leads the chooser to c:\\quvex"

wait "$xz_pid"
compressed=$(<"$WIN_TMP/program.xz.size") size=$(stat -c %s "$setup")
say "setup $size bytes, the program alone under xz -9 $compressed bytes"
((size - compressed <= 2 * 1024 * 1024)) || win_fail "the setup is $(((size - compressed) / 1024)) KB over the program compressed alone"
win_pass
