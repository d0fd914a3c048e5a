#!/usr/bin/env bash
# The Windows program under Wine against the bare Qt window built the same
# way (static, stripped, tests/windows/CMakeLists.txt), in a warm private
# prefix on its own Xvfb: start-up to the mapped window and peak memory
# (medians, bench_wine_startup), and the program's size. Prints @row lines
# for bench/run.sh; builds with tools/windows/build.sh.
#
#   bench/windows.sh BENCH_WINE_STARTUP
#   QS_BENCH_WINE_RUNS  runs of each side (default 11)
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
starter=${1:?usage: bench/windows.sh PATH-OF-bench_wine_startup}
build=${QS_WIN_BUILD:-$REPO/build-windows}

bash "$REPO/tools/windows/build.sh" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/qs-bench-wine-XXXXXX")
xvfb=
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../tools/windows/wine-prefix.sh
. "$REPO/tools/windows/wine-prefix.sh"
qs_wine_prefix "$work/prefix" >/dev/null
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
# The prefix's own services run before any measured start, as on a
# machine that has been up for a while.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

c=$WINEPREFIX/drive_c
mkdir -p "$c/quvex/skins" "$c/quvex/bmps"
cp "$build/app/quvex-skins.exe" "$c/quvex/skins/"
cp -r "$build/resources/skins/." "$c/quvex/skins/"
cp "$build/resources/skins/quvex/"*.bmp "$c/quvex/bmps/"
printf '[Directories]\r\nquvex=bmps\r\nskins=skins\r\n' >"$c/quvex/skins/skins.ini"
cp "$build/tests/windows/bare_window.exe" "$c/"

"$starter" --wine "$(command -v wine)" --cwd "$c" --app 'C:\quvex\skins\quvex-skins.exe' \
    --bare 'C:\bare_window.exe'
size=$(stat -c %s "$build/app/quvex-skins.exe")
# row NAME OURS REFERENCE UNIT TARGET SCALE: both sides divided by SCALE.
row() { awk -v n="$1" -v o="$2" -v r="$3" -v u="$4" -v t="$5" -v s="$6" \
    'BEGIN { printf "@row %s|%.4g|%.4g|%s|%.2f|%s\n", n, o / s, r / s, u, o / r, t }'; }
row "Windows: quvex-skins.exe size vs 25 MB" "$size" $((25 * 1048576)) MiB 1.00 1048576
