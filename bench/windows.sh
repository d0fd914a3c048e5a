#!/usr/bin/env bash
# The Windows program under Wine against the bare Qt window built the same
# way (static, stripped, tests/windows/CMakeLists.txt): the time from start
# to its mapped window, its peak memory by then, and the program's size.
# Prints @row lines for bench/run.sh; builds with tools/windows/build.sh.
#   QS_BENCH_WINE_RUNS  runs of each side (default 7)
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${QS_BENCH_WINE_RUNS:-7}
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

# One start: seconds to the mapped window, then peak memory (KiB), then
# Alt+E and the end.
start_once() {
    local exe=$1 title=$2 t0 t1 pid win hwm
    t0=$(date +%s%N)
    (cd "$c" && exec wine "$exe") >/dev/null 2>&1 &
    pid=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    t1=$(date +%s%N)
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
    xdotool windowfocus --sync "$win" key alt+e
    wait "$pid" || true
    echo "$(((t1 - t0) / 1000)) $hwm"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for ((i = 0; i < runs; i++)); do
    start_once 'C:\quvex\skins\quvex-skins.exe' 'QUVEX Skins' >>"$work/ours"
    start_once 'C:\bare_window.exe' 'Bare Window' >>"$work/bare"
done
ours_t=$(cut -d' ' -f1 "$work/ours" | median)
bare_t=$(cut -d' ' -f1 "$work/bare" | median)
ours_m=$(cut -d' ' -f2 "$work/ours" | median)
bare_m=$(cut -d' ' -f2 "$work/bare" | median)
size=$(stat -c %s "$build/app/quvex-skins.exe")
# row NAME OURS REFERENCE UNIT TARGET SCALE: both sides divided by SCALE.
row() { awk -v n="$1" -v o="$2" -v r="$3" -v u="$4" -v t="$5" -v s="$6" \
    'BEGIN { printf "@row %s|%.4g|%.4g|%s|%.2f|%s\n", n, o / s, r / s, u, o / r, t }'; }
row "Windows under Wine: start-up to mapped window" "$ours_t" "$bare_t" s 1.10 1000000
row "Windows under Wine: peak memory at the window" "$ours_m" "$bare_m" MiB 1.15 1024
row "Windows: quvex-skins.exe size vs 25 MB" "$size" $((25 * 1048576)) MiB 1.00 1048576
