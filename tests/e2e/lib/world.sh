# shellcheck shell=bash
# The world a run lays out: drives, the simulator's folders, skins. Sourced by lib/all.sh.

# --- the world: drives, simulator folders, skins -------------------------

# Host folder of drive <letter>.
drive() { printf '%s\n' "$E2E_WORLD/drives/$1"; }

add_drive() {
    mkdir -p "$(drive "$1")"
    ln -s "$(drive "$1")" "$E2E_PREFIX/dosdevices/$1:"
}

# A drive without a medium: its root does not exist.
add_drive_not_ready() { ln -s "$E2E_WORLD/drives/$1-absent" "$E2E_PREFIX/dosdevices/$1:"; }

# Host folder of a skin as built.
built_skin() { printf '%s\n' "$E2E_RESOURCES/skins/$1"; }

# The chooser, as installed in a skins folder: <folder> [settings text|-]
put_program() {
    mkdir -p "$1"
    cp "$E2E_PROGRAM" "$1/quvex-skins"
    [[ ${2:-} == - ]] || printf '%s' "${2:-$'[Directories]\r\nquvex=bmps\r\nskins=skins\r\n'}" >"$1/skins.ini"
}

put_skins() {
    local into=$1 skin
    shift
    mkdir -p "$into"
    for skin in "$@"; do cp -r "$(built_skin "$skin")" "$into/"; done
}

put_pack() { cp "$E2E_RESOURCES/skins.zip" "$1/"; }

# The simulator on drive D: at \Calc\quvex, its bitmaps, the program in its
# skins folder and the skins given (blue, ivory and quvex when none are);
# sets sim, bmps and skins.
# shellcheck disable=SC2120 # the skins are optional
put_simulator_on_d() {
    sim=$(drive d)/Calc/quvex
    bmps=$sim/bmps
    skins=$sim/skins
    put_bitmaps "$bmps"
    put_program "$skins"
    if (($#)); then put_skins "$skins" "$@"; else put_skins "$skins" blue ivory quvex; fi
}

# Starts that program from C: and opens blue, its first skin, which turns OK on.
start_on_blue() {
    start_app "$(drive c)" "$skins/quvex-skins"
    press Tab Down Return
    wait_until 10 "OK to be enabled by opening blue" ok_enabled
}

# A simulator's bitmap folder showing the standard face, with an upper-case
# name and files no skin has, as real installations have.
put_bitmaps() {
    mkdir -p "$1"
    # CARD.BMP made under its name, not renamed to it: fusefat reads a file
    # renamed to another case of its name as 1 KB long until it is mounted again.
    find "$(built_skin quvex)" -maxdepth 1 -name '*.bmp' ! -name card.bmp -exec cp {} "$1/" \;
    cp "$(built_skin quvex)/card.bmp" "$1/CARD.BMP"
    tagged_bitmap "memory register picture" >"$1/memory.bmp"
    printf 'notes of the simulator\r\n' >"$1/readme.txt"
}

# tagged_bitmap <text>: on stdout, a valid 1 x 1 bitmap with the text after
# its pixels, for a file told apart by its bytes that OK still applies.
tagged_bitmap() {
    printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0'
    printf '\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x80\x80\x80\0'
    printf '%s\n' "$1"
}

