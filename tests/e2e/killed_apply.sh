#!/usr/bin/env bash
# An apply killed half-way (SIGKILL, as a power cut or a logout ends it), then
# a new start. The variant lists the moments, each <system call>-<n>: the
# program is killed as it enters its n-th call of that kind after OK. For
# each in turn, the chooser opens a skin (blue and ivory by turns) and
# presses Alt+O and is killed; then the chooser is started again. Once its
# window is up, the bitmap folder and the two look folders of the skins
# folder hold together exactly what they held before, or together exactly
# what the apply makes of them, and nothing hidden; Alt+E ends it with 0.
# A moment the apply never reaches fails the run: it would test nothing.
# The moments may follow options, each ending in ":": a file system, the
# kind D: is then (mounts.sh), and "large": the skin opened is one of 200
# bitmaps (the face and keys, 64x64) over a bitmap folder of the same names.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
# shellcheck source=lib/processes.sh
source "$(dirname "$0")/lib/processes.sh"
e2e_init "$@"

# put_large_look <skin folder> <bitmap folder>: 200 bitmaps under the same
# names in both, of other colours.
put_large_look() {
    python3 - "$@" <<'EOF'
import os, struct, sys
def bmp(rgb):
    row = bytes([rgb & 255, rgb >> 8 & 255, rgb >> 16 & 255]) * 64
    pixels = row * 64
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, 64, 64, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)
names = ["ti59-6.bmp"] + ["key%03d.bmp" % i for i in range(1, 200)]
for folder, base in zip(sys.argv[1:3], (0x2040A0, 0xA04020)):
    os.makedirs(folder, exist_ok=True)
    for i, name in enumerate(names):
        path = os.path.join(folder, name)
        # fusefat refuses to truncate a file: a new one instead.
        if os.path.exists(path):
            os.remove(path)
        with open(path, "wb") as f:
            f.write(bmp(base + i))
EOF
}

add_drive c
IFS=: read -r -a parts <<<"$E2E_VARIANT"
large=0 kind=
for option in "${parts[@]:0:${#parts[@]}-1}"; do
    case $option in
    large) large=1 ;;
    *) kind=$option ;;
    esac
done
if [[ -n $kind ]]; then mount_drive d "$kind"; else add_drive d; fi
# shellcheck disable=SC2046 # no skin given: the usual ones
put_simulator_on_d $( ((large)) && echo quvex)
IFS=, read -r -a moments <<<"${parts[-1]}"
((${#moments[@]})) || fail "no moments given"

# Subfolders of the skins folder: blue, ivory, quvex (and large).
skin_names=(blue ivory)
if ((large)); then
    put_large_look "$skins/large" "$bmps"
    skin_names=(large)
fi
round=0
for moment in "${moments[@]}"; do
    call=${moment%-*} nth=${moment##*-}
    [[ $call =~ ^[a-z_0-9]+$ && $nth =~ ^[0-9]+$ && $call != "$moment" ]] ||
        fail "bad moment '$moment': <system call>-<n>"
    skin=${skin_names[round % ${#skin_names[@]}]}
    round=$((round + 1))

    looks_and_bitmaps "$bmps" "$skins" >"$E2E_LOGS/old"
    mkdir -p "$E2E_TMP/expected"
    expected_after_apply "$bmps" "$skins/$skin" "$E2E_TMP/expected/bmps"
    expected_looks_after_apply "$bmps" "$skins/$skin" "$skins" "$E2E_TMP/expected/skins"
    looks_and_bitmaps "$E2E_TMP/expected/bmps" "$E2E_TMP/expected/skins" >"$E2E_LOGS/new"

    start_app "$(drive c)" "$skins/quvex-skins"
    # shellcheck disable=SC2046 # one key per word
    press Tab $(downs_to "$skins" "$skin") Return
    wait_until 10 "OK to be enabled by opening $skin" ok_enabled
    signal_at "$call" "$nth" SIGKILL
    press alt+o
    # Under strace every call on fusefat is slow, more so on a busy machine.
    wait_exit $((large ? 100 : 40))
    release_strace
    ((APP_STATUS == 128 + 9)) ||
        fail "$moment: the program was not killed there (status $APP_STATUS): the apply never reaches it"
    say "$moment: killed applying $skin, entering $(grep -v -e '+++' -e '---' "$E2E_LOGS/strace.log" | tail -n 1 | cut -c 1-300)"
    say "$moment: left: $(ours_below "$bmps" "$skins" | LC_ALL=C sort | tr '\n' ' ')"

    start_app "$(drive c)" "$skins/quvex-skins"
    looks_and_bitmaps "$bmps" "$skins" >"$E2E_LOGS/recovered"
    left=$(ours_below "$bmps" "$skins")
    [[ -z $left ]] || fail "$moment: files of ours left after a new start: $left"
    if diff -q "$E2E_LOGS/old" "$E2E_LOGS/recovered" >/dev/null; then
        say "$moment: the new start brought back the old bitmaps"
    elif diff -q "$E2E_LOGS/new" "$E2E_LOGS/recovered" >/dev/null; then
        say "$moment: the new start finished putting $skin in place"
    else
        diff -u "$E2E_LOGS/old" "$E2E_LOGS/recovered" >&2 || true
        diff -u "$E2E_LOGS/new" "$E2E_LOGS/recovered" >&2 || true
        fail "$moment: after a new start the bitmap and look folders are neither all as before nor all as after applying $skin"
    fi
    press alt+e
    expect_exit_status 0
done
e2e_pass
