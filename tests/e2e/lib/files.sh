# shellcheck shell=bash
# Files of a run: written whole, zipped, snapshotted and compared. Sourced by lib/all.sh.

# --- files: snapshots and comparisons ------------------------------------

# write_whole <file> <text>: through a temp name and a rename, so a reader in
# another process, or a kill mid-write, never leaves the file cut short.
write_whole() {
    printf '%s\n' "$2" >"$1.tmp-$BASHPID"
    mv -f "$1.tmp-$BASHPID" "$1"
}

# zip_of <archive> <folder> <name in the archive>: the folder's files stored
# under that name; written beside and renamed, so the program never sees half.
zip_of() {
    python3 - "$@" <<'EOF'
import os, sys, zipfile
out, folder, inside = sys.argv[1:4]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), inside + "/" + name)
os.rename(out + ".part", out)
EOF
}

# read_number <file>: its whole number, or the run fails naming the file.
read_number() {
    local value
    value=$(<"$1")
    [[ $value =~ ^[0-9]+$ ]] || fail "$1 holds '$value', not a number"
    printf '%s\n' "$value"
}

# Every skin of the pack lies in <skins folder> exactly as built.
expect_pack_unpacked() {
    local into=$1 skin name
    for skin in "$E2E_RESOURCES"/skins/*/; do
        name=$(basename "$skin")
        [[ -d $into/$name ]] || fail "the pack's skin $name was not unpacked into $into"
        contents "$skin" >"$E2E_LOGS/skin-built"
        contents "$into/$name" >"$E2E_LOGS/skin-unpacked"
        expect_same "the unpacked skin $name differs from the pack's" \
            "$E2E_LOGS/skin-built" "$E2E_LOGS/skin-unpacked"
    done
    say "the pack is unpacked into $into"
}

# Every entry under <dir> with type, mode, size and content hash; entries
# under the <prune> paths (relative, "./x") are left out.
snapshot() {
    local dir=$1
    shift
    local prune=() p
    for p in "$@"; do prune+=(-path "$p" -prune -o); done
    (cd "$dir" && find . -mindepth 1 "${prune[@]}" -printf '%y %m %s %p -> %l\n' | LC_ALL=C sort &&
        find . -mindepth 1 "${prune[@]}" -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# The one file of ours an apply leaves on purpose: the previous look's record
# of what it put there, checked by what the next apply does with the look.
readonly E2E_RECORD=.~qs-look-record.tmp

# ours_below <folder>...: the hidden files and folders of ours left there,
# but for the record.
ours_below() {
    find "$@" -name '.~qs-*' ! -path "*/(previous look)/$E2E_RECORD" -printf '%P\n'
}

# Names and contents only, for trees made by different hands; the record
# left out.
contents() {
    (cd "$1" && find . -mindepth 1 ! -name "$E2E_RECORD" -printf '%y %p\n' | LC_ALL=C sort &&
        find . -type f ! -name "$E2E_RECORD" -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# expect_same <what is wrong when they differ> <expected list> <actual list>
expect_same() {
    diff -u "$2" "$3" >"$E2E_LOGS/diff" || { cat "$E2E_LOGS/diff" >&2 && fail "$1"; }
}

# A copy of <bitmaps> with each bitmap of <skin folder> copied over the file
# of the same name without regard to case: what applying the skin must give.
expected_after_apply() {
    local bitmaps=$1 skin=$2 out=$3 f name existing
    rm -rf "$out"
    cp -a "$bitmaps" "$out"
    # The program lists a skin's bitmaps as *.bmp without regard to case.
    while IFS= read -r -d '' f; do
        name=$(basename "$f")
        existing=$(find "$out" -maxdepth 1 -iname "$name" -print -quit)
        cp "$f" "${existing:-$out/$name}"
    done < <(find "$skin" -maxdepth 1 -type f -iname '*.bmp' -print0)
}

# What the look folders in <skins folder> hold once <skin folder> is applied
# over <bitmaps>, made under the same names in <out> (a folder absent when it
# will not exist): the previous look is what the apply replaces, under the
# bitmap folder's names; the original is taken once, from every bitmap.
expected_looks_after_apply() {
    local bitmaps=$1 skin=$2 skins=$3 out=$4 f existing
    rm -rf "$out" && mkdir -p "$out/(previous look)"
    while IFS= read -r -d '' f; do
        existing=$(find "$bitmaps" -maxdepth 1 -type f -iname "$(basename "$f")" -print -quit)
        [[ -z $existing ]] || cp "$existing" "$out/(previous look)/"
    done < <(find "$skin" -maxdepth 1 -type f -iname '*.bmp' -print0)
    rmdir "$out/(previous look)" 2>/dev/null || true
    if [[ -d "$skins/(original look)" ]]; then
        cp -a "$skins/(original look)" "$out/"
    else
        mkdir "$out/(original look)"
        find "$bitmaps" -maxdepth 1 -type f -iname '*.bmp' -exec cp {} "$out/(original look)/" \;
    fi
}

# The bitmap folder and both look folders of <skins folder>, as one list.
looks_and_bitmaps() {
    local bitmaps=$1 skins=$2 look
    echo "== bitmaps" && contents "$bitmaps"
    for look in previous original; do
        echo "== $look"
        if [[ -d "$skins/($look look)" ]]; then contents "$skins/($look look)"; else echo none; fi
    done
}

# The keys that move Dir1's highlight from the open <folder> to its
# subfolder <name>: the list is sorted by the upper-cased name.
downs_to() {
    local i=0 name
    while IFS=$'\t' read -r _ name; do
        i=$((i + 1))
        if [[ $name == "$2" ]]; then
            printf 'Down %.0s' $(seq "$i")
            return
        fi
    done < <(find "$1" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' |
        awk '{ print toupper($0) "\t" $0 }' | LC_ALL=C sort)
    fail "no subfolder $2 in $1"
}

# apply_named <bitmap folder> <skins folder> <skin>: the skin opened by
# keyboard and applied with Alt+O; the bitmap folder and both look folders
# must then hold, name for name and byte for byte, what they must.
apply_named() {
    local bitmaps=$1 skins=$2 skin=$3
    expected_after_apply "$bitmaps" "$skins/$skin" "$E2E_TMP/expected-bmps"
    expected_looks_after_apply "$bitmaps" "$skins/$skin" "$skins" "$E2E_TMP/expected-looks"
    # shellcheck disable=SC2046 # one key a word
    press Tab $(downs_to "$skins" "$skin") Return
    wait_until 10 "OK to be enabled by opening $skin" ok_enabled
    press alt+o
    expect_exit_status 0 30
    contents "$E2E_TMP/expected-bmps" >"$E2E_LOGS/bmps-expected"
    contents "$bitmaps" >"$E2E_LOGS/bmps-after"
    expect_same "the bitmap folder does not hold $skin's bitmaps over the old ones" \
        "$E2E_LOGS/bmps-expected" "$E2E_LOGS/bmps-after"
    looks_and_bitmaps "$E2E_TMP/expected-bmps" "$E2E_TMP/expected-looks" >"$E2E_LOGS/looks-expected"
    looks_and_bitmaps "$bitmaps" "$skins" >"$E2E_LOGS/looks-after"
    expect_same "the look folders do not hold what $skin replaced and the bitmaps as they were" \
        "$E2E_LOGS/looks-expected" "$E2E_LOGS/looks-after"
    grep -qF "$NAMED_BITMAP" "$E2E_LOGS/bmps-after" || fail "$NAMED_BITMAP is not in the bitmap folder"
}
