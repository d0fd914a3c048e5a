#!/usr/bin/env bash
# Kills at random moments while an archive of six skins of 15 bitmaps each is
# dropped on the chooser, its skins folder a FAT stick (fusefat), where each
# skin is filled in place file by file. After each kill a start, then: every
# skin whole or absent, no empty folder, nothing of ours left, and fsck.fat
# -n finds nothing wrong once the stick is unmounted. The program and its
# settings lie on C: (C:\quvex\program), so a start does not read the
# program through fusefat; C:\quvex\skins is the stick.
#   <n>  the run's number, which seeds the moments of its 24 kills
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
e2e_init "$@"
[[ -x ${QS_XDND_DROP:-} ]] || fail "QS_XDND_DROP does not name the built xdnd_drop"
[[ $E2E_VARIANT =~ ^[0-9]+$ ]] || fail "the variant is the run's number, not '$E2E_VARIANT'"
require_root
need_tools mkfs.fat fsck.fat fusefat fusermount
readonly KILLS=24
RANDOM=$E2E_VARIANT

add_drive c
base=$(drive c)/quvex
program=$base/program
skins=$base/skins
put_program "$program"
put_bitmaps "$base/bmps"
image=$E2E_TMP/stick.img
truncate -s "${E2E_IMAGE_MB}M" "$image"
mkfs.fat -F 32 "$image" >"$E2E_LOGS/mkfs.log"
mkdir -p "$skins"

mount_stick() {
    fusefat -o rw+ "$image" "$skins" >>"$E2E_LOGS/fusefat.log" 2>&1
    mountpoint -q "$skins" || fail "the stick did not mount on $skins"
    E2E_MOUNTS=("fuse $skins")
}
# fusefat writes the file system's last state as its daemon ends, after
# the unmount has returned.
daemon_gone() { ! kill -0 "$1" 2>/dev/null; }
unmount_stick() {
    local daemon
    daemon=$(fuse_daemon stick)
    unmount_one fuse "$skins" || fail "the stick would not unmount"
    E2E_MOUNTS=()
    wait_until 10 "the stick's fusefat to end" daemon_gone "$daemon"
}

# The archive and what each of its skins must hold once added.
archive=$E2E_TMP/downloads/six.zip
expected=$E2E_TMP/expected
mkdir -p "$(dirname "$archive")"
python3 - "$archive" "$expected" <<'EOF'
import os, random, sys, zipfile
out, expected = sys.argv[1:3]
random.seed(6)
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for s in range(1, 7):
        skin = "s%02d" % s
        os.makedirs(os.path.join(expected, skin))
        for b in range(1, 16):
            name = "b%02d.bmp" % b
            data = b"BM" + random.randbytes(20000)
            z.writestr(skin + "/" + name, data)
            with open(os.path.join(expected, skin, name), "wb") as f:
                f.write(data)
os.rename(out + ".part", out)
EOF

DROP_PID=
drop_archive() {
    say "dropping $(basename "$archive")"
    "$QS_XDND_DROP" "$E2E_TITLE" "$archive" >>"$E2E_LOGS/xdnd.log" 2>&1 &
    DROP_PID=$!
}

ours_left() { ours_below "$skins" | head -n 1; }
no_ours_left() { [[ -z $(ours_left) ]]; }

# A start; once it has removed what the last run left, every skin is whole
# or absent and nothing else is there.
start_and_check() {
    start_app "$(drive c)" "$program/quvex-skins"
    wait_until 20 "the start to remove what the killed run left ($(ours_left))" no_ours_left
    local dir name whole=0
    for dir in "$skins"/*/; do
        [[ -d $dir ]] || continue
        name=$(basename "$dir")
        [[ -n $(ls -A "$dir") ]] || fail "an empty folder is left: $name"
        [[ -d $expected/$name ]] || fail "a skin that is not the archive's: $name"
        contents "$expected/$name" >"$E2E_LOGS/skin-expected"
        contents "$dir" >"$E2E_LOGS/skin-found"
        expect_same "the skin $name is not whole" "$E2E_LOGS/skin-expected" "$E2E_LOGS/skin-found"
        whole=$((whole + 1))
    done
    say "$whole skins whole, the others absent"
    press alt+e
    expect_exit_status 0
}

# The stick checked unmounted, then emptied of skins for the next round.
fsck_and_empty() {
    unmount_stick
    # 0: nothing to repair; 1: recoverable faults found.
    fsck.fat -n "$image" >"$E2E_LOGS/fsck.log" 2>&1 ||
        { cat "$E2E_LOGS/fsck.log" >&2 && fail "fsck.fat -n found faults on the stick"; }
    mount_stick
    rm -rf "${skins:?}"/s0*
}

mount_stick
# One whole add first, to know how long an add lasts here.
start_app "$(drive c)" "$program/quvex-skins"
t0=$(date +%s%N)
drop_archive
wait "$DROP_PID" || fail "the window did not take the archive (see $E2E_LOGS/xdnd.log)"
span=$((($(date +%s%N) - t0) / 1000000))
say "a whole add took ${span} ms"
press alt+e
expect_exit_status 0
start_and_check
fsck_and_empty

for ((k = 1; k <= KILLS; k++)); do
    start_app "$(drive c)" "$program/quvex-skins"
    at=$((RANDOM * RANDOM % (span + 1)))
    drop_archive
    sleep "$((at / 1000)).$(printf '%03d' $((at % 1000)))"
    kill -KILL "$APP_PID"
    wait_exit 20
    kill "$DROP_PID" 2>/dev/null || true
    wait "$DROP_PID" 2>/dev/null || true
    say "kill $k of $KILLS at $at ms: $(find "$skins" -mindepth 1 -maxdepth 1 -printf '%f ' | head -c 300)"
    start_and_check
    fsck_and_empty
done
e2e_pass
