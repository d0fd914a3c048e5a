# shellcheck shell=bash
# The Windows program's world for the runs of tests/e2e/lib.sh: the run's
# ready Wine prefix (QS_WINEPREFIX) copied in as the program's prefix, with
# drive C: at $C, the program started through Wine, and the prefix's
# processes and wineserver ended with the run.

stop_wine() { WINEPREFIX=$E2E_PREFIX wineserver -k 2>/dev/null; }

wine_world() {
    : "${QS_WINEPREFIX:?set QS_WINEPREFIX to a ready prefix (tools/windows/wine-prefix.sh)}"
    [[ -f $QS_WINEPREFIX/.qs-ready ]] || fail "not a ready Wine prefix: $QS_WINEPREFIX"
    rm -rf "$E2E_PREFIX"
    cp -a "$QS_WINEPREFIX" "$E2E_PREFIX"
    C=$E2E_PREFIX/drive_c
    # shellcheck source=../../tools/windows/wine-prefix.sh
    . "$(dirname "${BASH_SOURCE[0]}")/../../tools/windows/wine-prefix.sh"
    qs_wine_env "$E2E_PREFIX"
    E2E_RUN_AS=(wine)
    E2E_CLEANUPS+=(stop_wine)
}

# put_windows_program <skins folder>: the exe and a skins.ini naming bmps
# and skins, as a user installs them.
put_windows_program() {
    mkdir -p "$1"
    cp "$E2E_PROGRAM" "$1/quvex-skins.exe"
    printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\n' >"$1/skins.ini"
}
