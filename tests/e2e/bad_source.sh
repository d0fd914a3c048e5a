#!/usr/bin/env bash
# A skin's bitmap swapped for something that is not a file after the user
# opened the skin and before OK: the user opens blue, keys.bmp of blue is
# swapped, the user presses Alt+O. A message box comes up at once (the
# program does not hang on it); after Enter the window is still open, every
# file is as before and no temporary file is left; Alt+E ends with 0.
#   fifo    a FIFO nobody writes to, which would block a plain open for good
#   device  a link to /dev/zero, which never ends
#   sparse  a sparse file of 1 TB, far larger than the disk
# For device and sparse, D: is a small tmpfs: a copy that went on
# writing would fill it (and not the host's disk), which is watched for.
# shellcheck source=lib/all.sh
source "$(dirname "$0")/lib/all.sh"
# shellcheck source=lib/mounts.sh
source "$(dirname "$0")/lib/mounts.sh"
e2e_init "$@"

add_drive c
case $E2E_VARIANT in
fifo) add_drive d ;;
device | sparse) mount_drive d tmpfs ;;
*) fail "unknown variant '$E2E_VARIANT'" ;;
esac
put_simulator_on_d

start_on_blue

keys=$skins/blue/keys.bmp
rm "$keys"
case $E2E_VARIANT in
fifo) mkfifo "$keys" ;;
device) ln -s /dev/zero "$keys" ;;
sparse) truncate -s 1T "$keys" ;;
esac
# Everything but the swapped entry, which cannot be read to its end.
swapped=./drives/d/Calc/quvex/skins/blue/keys.bmp
snapshot "$E2E_WORLD" "$swapped" >"$E2E_LOGS/world-before"

# The least free space D: had while the program worked, in KB.
# The watcher may be killed at any moment, so it writes each value whole.
least_free_kb() { read_number "$E2E_LOGS/least-free"; }
free_kb() { df --output=avail -k "$(drive d)" | tail -n 1 | tr -d ' '; }
watch_space() {
    trap - ERR TERM INT
    local least now
    least=$(free_kb)
    while :; do
        now=$(free_kb)
        ((now < least)) && least=$now
        write_whole "$E2E_LOGS/least-free" "$least"
        sleep 0.01
    done
}
if [[ $E2E_VARIANT != fifo ]]; then
    free_before=$(free_kb)
    write_whole "$E2E_LOGS/least-free" "$free_before"
    watch_space &
    watcher=$!
fi

press alt+o
wait_dialog refused
if [[ -n ${watcher:-} ]]; then
    kill "$watcher"
    wait "$watcher" 2>/dev/null || true
    # Room for what staging the other bitmaps of blue may take for a moment.
    limit=$((free_before - 4096))
    least=$(least_free_kb)
    say "free on D: before ${free_before} KB, least while applying $least KB"
    ((least >= limit)) || fail "the apply wrote into D: until it had $least KB free"
fi
expect_running
dismiss_dialog
expect_running
snapshot "$E2E_WORLD" "$swapped" >"$E2E_LOGS/world-after"
expect_same "the refused apply left the files changed" "$E2E_LOGS/world-before" "$E2E_LOGS/world-after"

press alt+e
expect_exit_status 0
e2e_pass
