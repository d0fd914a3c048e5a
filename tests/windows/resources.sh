#!/usr/bin/env bash
# The program's version and icon resources as Windows reads them (exe_info,
# under Wine): version 2.0.0.0, icons of 32, 24 and 16 px in full colour.
set -euo pipefail
exe_info=${1:?usage: resources.sh EXE_INFO.exe PROGRAM.exe}
program=${2:?usage: resources.sh EXE_INFO.exe PROGRAM.exe}
here=$(cd "$(dirname "$0")" && pwd)
got=$("$here/../../tools/windows/wine-run.sh" "$exe_info" "Z:$program" | tr -d '\r')
expected=$'version 2.0.0.0\nicon 32x32 32-bit\nicon 24x24 32-bit\nicon 16x16 32-bit'
if [[ $got != "$expected" ]]; then
    printf 'FAIL: resources of %s\n--- expected\n%s\n--- got\n%s\n' "$program" "$expected" "$got" >&2
    exit 1
fi
echo "PASS: version and icons of $program"
