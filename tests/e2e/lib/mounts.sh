# shellcheck shell=bash disable=SC2034  # E2E_DONE belongs to lib.sh
# Drives on real file systems for the end-to-end runs: a small image made and
# mounted the way a Linux desktop mounts a USB stick or an SD card, as the
# host folder of a drive of the prefix. Sourced after lib.sh.
#
# Mounting needs root, /dev/fuse and loop devices. Without root the run is
# skipped (status 77), except under CI, which has them and must run it.

readonly E2E_SKIPPED=77
# Room for the sanitizer build of the program (about 50 MB) beside the pack,
# a skin and both looks.
readonly E2E_IMAGE_MB=128
# Undone in reverse order by unmount_all, from lib.sh's clean-up.
E2E_MOUNTS=()

require_root() {
    ((EUID == 0)) && return 0
    [[ -n ${CI:-} ]] && fail "mounting file systems needs root, and CI must run this"
    echo "SKIP: mounting file systems needs root" >&2
    E2E_DONE=1
    exit "$E2E_SKIPPED"
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh)"
    done
}

# mount_drive <letter> <fat|exfat|ntfs|tmpfs>: the drive's host folder becomes
# the root of a fresh, empty file system of that kind.
mount_drive() {
    mount_folder "$(drive "$1")" "$2" "$1"
    ln -s "$(drive "$1")" "$E2E_PREFIX/dosdevices/$1:"
    say "drive $1: is a fresh $2 ($(findmnt -no FSTYPE "$(drive "$1")"))"
}

# mount_folder <folder> <fat|exfat|ntfs|tmpfs> [image name]: the folder becomes
# the root of a fresh, empty file system of that kind, on the image
# <image name>.img of the run's temp folder.
mount_folder() {
    local dir=$1 kind=$2 image=$E2E_TMP/${3:-$(basename "$1")}.img dev
    require_root
    mkdir -p "$dir"
    case $kind in
    fat)
        need_tools mkfs.fat fusefat fusermount
        truncate -s "${E2E_IMAGE_MB}M" "$image"
        # No volume label: fusefat lists it as an entry of the root.
        mkfs.fat -F 32 "$image" >"$E2E_LOGS/mkfs.log"
        # rw+ : fusefat mounts read-only unless told that writing is wanted.
        # E2E_FAT_OPTIONS: more mount options for a run that needs them.
        fusefat -o "rw+${E2E_FAT_OPTIONS:+,$E2E_FAT_OPTIONS}" "$image" "$dir" \
            >"$E2E_LOGS/fusefat.log" 2>&1
        E2E_MOUNTS+=("fuse $dir")
        ;;
    exfat)
        need_tools mkfs.exfat mount.exfat-fuse losetup fusermount
        truncate -s "${E2E_IMAGE_MB}M" "$image"
        dev=$(losetup --find --show "$image")
        E2E_MOUNTS+=("loop $dev")
        mkfs.exfat "$dev" >"$E2E_LOGS/mkfs.log"
        mount.exfat-fuse "$dev" "$dir" >"$E2E_LOGS/exfat-fuse.log" 2>&1
        E2E_MOUNTS+=("fuse $dir")
        ;;
    ntfs)
        need_tools mkntfs ntfs-3g fusermount
        truncate -s "${E2E_IMAGE_MB}M" "$image"
        mkntfs --fast --force --quiet "$image" >"$E2E_LOGS/mkfs.log" 2>&1
        ntfs-3g "$image" "$dir" >"$E2E_LOGS/ntfs-3g.log" 2>&1
        E2E_MOUNTS+=("fuse $dir")
        ;;
    tmpfs)
        mount -t tmpfs -o "size=${E2E_IMAGE_MB}m,mode=0755" tmpfs "$dir"
        E2E_MOUNTS+=("kernel $dir")
        ;;
    *) fail "unknown file system '$kind'" ;;
    esac
    mountpoint -q "$dir" || fail "$kind did not mount on $dir"
}

# Lazily as a last resort: a mount left behind would outlive the temp folder.
unmount_one() {
    local how=$1 what=$2 i
    for ((i = 0; i < 20; i++)); do
        case $how in
        fuse) fusermount -u "$what" 2>/dev/null && return 0 ;;
        kernel) umount "$what" 2>/dev/null && return 0 ;;
        loop) losetup -d "$what" 2>/dev/null && return 0 ;;
        esac
        sleep 0.2
    done
    case $how in
    fuse) fusermount -uz "$what" ;;
    kernel) umount -l "$what" ;;
    loop) losetup -d "$what" ;;
    esac
}

# The daemon serving drive <letter>'s FUSE mount: the one process whose
# arguments name this run's image of that drive.
fuse_daemon() {
    local image=$E2E_TMP/$1.img found
    # One grep over every command line: NUL-separated arguments, whole ones;
    # the name comes from a pipe, so grep's own command line does not hold it.
    found=$(grep -lzxF -f <(printf '%s\n' "$image") /proc/[0-9]*/cmdline 2>/dev/null |
        head -n 1 || true)
    [[ -n $found ]] || fail "no FUSE daemon serves drive $1:"
    found=${found#/proc/}
    printf '%s\n' "${found%/cmdline}"
}

# A medium that stops answering, as a sleeping stick or a stalled share:
# stop_medium <letter> stops its daemon, resume_media lets every stopped one
# go on; the clean-up resumes them before unmounting, whatever happened.
E2E_STOPPED=()
# stop_medium <letter> [daemon pid, looked up beforehand when time counts]
stop_medium() {
    local pid=${2:-}
    [[ -n $pid ]] || pid=$(fuse_daemon "$1")
    E2E_STOPPED+=("$pid")
    kill -STOP "$pid"
    say "drive $1: stopped (daemon $pid)"
}
resume_media() {
    local pid
    for pid in "${E2E_STOPPED[@]}"; do kill -CONT "$pid" 2>/dev/null || true; done
    ((${#E2E_STOPPED[@]} == 0)) || say "media resumed"
    E2E_STOPPED=()
}

unmount_all() {
    resume_media
    local i entry
    for ((i = ${#E2E_MOUNTS[@]} - 1; i >= 0; i--)); do
        entry=${E2E_MOUNTS[i]}
        unmount_one "${entry%% *}" "${entry#* }" ||
            echo "could not undo: $entry" >&2
    done
    E2E_MOUNTS=()
}

E2E_CLEANUPS+=(unmount_all)
