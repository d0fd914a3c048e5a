#!/usr/bin/env bash
# The toolchain's proof under Wine and Xvfb: the probe, linked static, reads
# skins.ini through the system's GetPrivateProfileStringA, reports libarchive,
# shows its window and ends on Escape typed into it.
source "$(dirname "$0")/lib.sh"
probe=${1:?usage: probe.sh PROBE.exe}
[[ -f $probe ]] || { echo "not built: $probe" >&2 && exit 1; }
win_init
mkdir -p "$WIN_C/quvex"
cp "$probe" "$WIN_C/quvex/probe.exe"
# Quotes are dropped by the system's lookup; a key that is missing gives the
# default.
printf '[Directories]\r\nquvex = " img"\r\n' >"$WIN_C/quvex/skins.ini"

wine 'C:\quvex\probe.exe' 'C:\quvex\report.txt' 'C:\quvex\skins.ini' >"$WIN_TMP/probe.log" 2>&1 &
WIN_APP_PID=$!
wait_window "Windows Probe"
say "window $WIN_WINDOW"
report=$WIN_C/quvex/report.txt
grep -q '^archive: libarchive 3\.6\.2 zlib/1\.2\.13' "$report" || win_fail "libarchive: $(cat "$report")"
grep -qx 'quvex: \[ img\]' "$report" || win_fail "profile value: $(grep quvex: "$report")"
grep -qx 'skins: \[(default)\]' "$report" || win_fail "missing key: $(grep skins: "$report")"
grep -q '^drives: C: .*Z:' "$report" || win_fail "drives: $(grep drives: "$report")"

xdotool windowactivate --sync "$WIN_WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WIN_WINDOW"
xdotool key Escape
ended() { ! kill -0 "$WIN_APP_PID" 2>/dev/null; }
wait_until 20 "the probe to end on Escape" ended
status=0
wait "$WIN_APP_PID" || status=$?
WIN_APP_PID=
((status == 0)) || win_fail "the probe ended with status $status (log: $WIN_TMP/probe.log)"
win_pass
