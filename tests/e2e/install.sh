#!/usr/bin/env bash
# One command installs the chooser into a simulator: `cmake --install <build>
# --prefix <skins folder>` on a fresh home with the simulator under ~/.wine.
#   - The program, skins.zip, LICENSE and THIRD-PARTY-NOTICES.txt land in
#     the skins folder, skins.ini is
#     written, the menu entry passes desktop-file-validate and its icon is a
#     48x48 PNG in the hicolor theme.
#   - The entry's Exec run in its Path, as a desktop runs it: the pack is
#     unpacked and the window shows, its class the entry's StartupWMClass.
#   - A second install puts the program back and keeps an edited skins.ini
#     and every skin as they were.
#   - A third, over a skins.ini that is a dangling link, writes nothing
#     through it and says so.
# The variant is the build folder.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
e2e_init "$@"
build=$E2E_VARIANT
[[ -f $build/cmake_install.cmake ]] || fail "no build folder given: '$build'"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (tools/install-deps.sh)"

export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
unset XDG_DATA_HOME WINEPREFIX
wine=$HOME/.wine
mkdir -p "$wine/dosdevices" "$XDG_CONFIG_HOME"
ln -s ../drive_c "$wine/dosdevices/c:"
sim=$wine/drive_c/quvex
skins=$sim/skins
put_bitmaps "$sim/bmps"

install_once() {
    say "cmake --install $build --prefix $skins"
    cmake --install "$build" --prefix "$skins" >>"$E2E_LOGS/install.log" 2>&1 ||
        fail "the install failed (logs/install.log)"
}

install_once
cmp -s "$E2E_PROGRAM" "$skins/quvex-skins" || fail "the program was not installed"
cmp -s "$E2E_RESOURCES/skins.zip" "$skins/skins.zip" || fail "skins.zip was not installed"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for f in LICENSE THIRD-PARTY-NOTICES.txt; do
    cmp -s "$source_dir/$f" "$skins/$f" || fail "$f was not installed"
done
[[ $(tr -d '\r' <"$skins/skins.ini") == $'[Directories]\nquvex=bmps\nskins=skins' ]] ||
    fail "skins.ini is not the default: $(cat -A "$skins/skins.ini")"
entry=$HOME/.local/share/applications/quvex-skins.desktop
[[ -f $entry ]] || fail "no menu entry at $entry"
desktop-file-validate "$entry" >"$E2E_LOGS/validate.log" 2>&1 ||
    { cat "$E2E_LOGS/validate.log" >&2 && fail "desktop-file-validate refused the entry"; }
[[ ! -s $E2E_LOGS/validate.log ]] || { cat "$E2E_LOGS/validate.log" >&2 && fail "desktop-file-validate warned"; }
icon=$HOME/.local/share/icons/hicolor/48x48/apps/quvex-skins.png
[[ $(identify -format '%m %wx%h' "$icon" 2>/dev/null) == "PNG 48x48" ]] || fail "no 48x48 PNG icon at $icon"

key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Icon) == quvex-skins ]] || fail "the entry's icon is '$(key Icon)'"
# Exec and Path as a desktop reads them: string escapes first, then Exec's
# quoting (the field codes are not used).
mapfile -t argv < <(key Exec | python3 -c '
import shlex, sys
line = sys.stdin.read().strip().replace("\\\\", "\\")
print("\n".join(shlex.split(line)))')
path=$(key Path | sed 's/\\\\/\\/g')
say "the entry runs ${argv[*]} in $path"
[[ $path == "$skins" ]] || fail "Path= is '$path', not the skins folder"

E2E_RUN_AS=(env -u WINEPREFIX "${argv[@]:0:${#argv[@]}-1}")
start_app "$path" "${argv[-1]}"
expect_pack_unpacked "$skins"
class=$(xprop -id "$APP_WIN" WM_CLASS)
[[ $class == *"\"$(key StartupWMClass)\""* ]] || fail "the window's class ($class) is not the entry's $(key StartupWMClass)"
press alt+e
expect_exit_status 0

say "installing again over an edited skins.ini and a changed program"
printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\nedited=yes\r\n' >"$skins/skins.ini.part"
mv "$skins/skins.ini.part" "$skins/skins.ini"
printf 'a user note\n' >"$skins/blue/notes.txt"
printf 'older build\n' >"$skins/quvex-skins"
touch -d '2001-01-01' "$skins/quvex-skins"
snapshot "$skins" ./quvex-skins >"$E2E_LOGS/skins-before"
install_once
snapshot "$skins" ./quvex-skins >"$E2E_LOGS/skins-after"
expect_same "the second install changed skins.ini or the skins" "$E2E_LOGS/skins-before" "$E2E_LOGS/skins-after"
cmp -s "$E2E_PROGRAM" "$skins/quvex-skins" || fail "the second install did not update the program"

say "installing over a skins.ini that is a dangling link"
outside=$E2E_TMP/elsewhere
mkdir -p "$outside"
rm "$skins/skins.ini"
ln -s "$outside/settings.ini" "$skins/skins.ini"
install_once
[[ -z $(ls -A "$outside") ]] || fail "the install wrote through the dangling skins.ini: $(ls -A "$outside")"
[[ -L $skins/skins.ini && ! -e $skins/skins.ini ]] || fail "the dangling skins.ini was replaced"
# CMake wraps a warning's lines.
tr -s ' \n' ' ' <"$E2E_LOGS/install.log" | grep -qF "skins.ini is a link to $outside/settings.ini," ||
    fail "the install did not say it left the dangling skins.ini alone (logs/install.log)"
e2e_pass
