#!/usr/bin/env bash
# Runs a Windows program under Wine in the private prefix QS_WINEPREFIX
# (made by wine-prefix.sh; made here when missing) with its exit status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-prefix.sh"
: "${QS_WINEPREFIX:?set QS_WINEPREFIX to the private Wine prefix}"
qs_wine_prefix "$QS_WINEPREFIX"
exec wine "$@"
