#!/usr/bin/env bash
# A private Wine prefix for running Windows builds without a user's ~/.wine
# and without dialogs: no crash dialog, no Mono or Gecko installer.
#
#   bash tools/windows/wine-prefix.sh DIR   makes DIR a ready prefix (once)
#   . tools/windows/wine-prefix.sh          defines qs_wine_env DIR (exports
#                                           the environment) and qs_wine_prefix DIR
qs_wine_env() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    # mscoree and mshtml would offer to download Mono and Gecko.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

qs_wine_prefix() {
    qs_wine_env "$1"
    [ -f "$WINEPREFIX/.qs-ready" ] && return 0
    mkdir -p "$WINEPREFIX"
    # wineboot needs no display; DISPLAY is dropped so it opens no window.
    env -u DISPLAY wineboot --init >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
        /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # As on Windows, a leading dot alone does not hide a name: only the
    # hidden attribute does.
    env -u DISPLAY wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /t REG_SZ /d Y /f \
        >/dev/null 2>&1
    wineserver -w
    # Wine links Desktop, Documents, Downloads and the like to the account's
    # home: here they are the prefix's own folders, so that nothing run in it
    # reaches the home.
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        [ -L "$link" ] || continue
        rm "$link" && mkdir "$link"
    done
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] || {
        echo "wine-prefix: wineboot did not make $WINEPREFIX" >&2
        return 1
    }
    touch "$WINEPREFIX/.qs-ready"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    [ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
    qs_wine_prefix "$1"
fi
