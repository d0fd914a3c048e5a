#!/usr/bin/env bash
# Runs a Windows program under Wine in the private prefix QS_WINEPREFIX
# (made by wine-prefix.sh; made here when missing) with its exit status.
# Its output goes through files: a Wine service the program starts inherits
# what it writes to, and would hold a pipe open after the program ended,
# and the reader (CTest) with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-prefix.sh"
: "${QS_WINEPREFIX:?set QS_WINEPREFIX to the private Wine prefix}"
qs_wine_prefix "$QS_WINEPREFIX"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" </dev/null >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
