#!/usr/bin/env bash
# fetch-source PACKAGE VERSION DEST: unpacks Debian's source package of that
# version into DEST/PACKAGE-VERSION. The deb-src lines mirror the machine's own
# deb lines (same mirrors, same suites) in a private apt state, so the
# machine's sources list and package lists stay as they are.
set -euo pipefail

fetch_source() {
    local package=$1 version=$2 dest=$3
    local out=$dest/$package-$version
    [ -f "$out/.unpacked" ] && return 0
    local apt
    apt=$(mktemp -d)
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -e 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/parts/list.list"
    fi
    local opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
        -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
    apt-get "${opts[@]}" update -qq
    rm -rf "$out" "$dest/tmp-$package"
    mkdir -p "$dest/tmp-$package"
    (cd "$dest/tmp-$package" && apt-get "${opts[@]}" source -qq "$package=$version")
    local dir
    dir=$(find "$dest/tmp-$package" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$dir" "$out"
    rm -rf "$dest/tmp-$package" "$apt"
    touch "$out/.unpacked"
}
