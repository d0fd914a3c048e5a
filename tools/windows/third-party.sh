#!/usr/bin/env bash
# Builds static Qt and libarchive for MinGW into a cache outside the clone,
# one folder per version and options, so a second run reuses them. Prints the
# prefix that holds both.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sources.sh"

cache=${QS_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quvex-skins}
jobs=${QS_WIN_JOBS:-8}
qt_version=6.4.2+dfsg-10
archive_version=$(dpkg-query -W -f='${Version}' libarchive13 2>/dev/null || true)
archive_version=${archive_version:-3.6.2-1+deb12u5}
zlib=/usr/x86_64-w64-mingw32/lib/libz.a

qt_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    # The Debian tarball has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_vulkan=OFF
    # One zlib in the program, shared with libarchive.
    -DFEATURE_system_zlib=ON "-DZLIB_LIBRARY=$zlib")
archive_options=(-DCMAKE_BUILD_TYPE=Release -DENABLE_OPENSSL=OFF -DENABLE_LIBB2=OFF
    -DENABLE_LZ4=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_CNG=OFF
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_XATTR=OFF -DENABLE_ACL=OFF
    -DENABLE_ICONV=OFF -DENABLE_TEST=OFF -DENABLE_WERROR=OFF "-DZLIB_LIBRARY=$zlib"
    # CMake 3.25 crashes in this run-check when cross-compiling; the zlib of
    # libz-mingw-w64-dev is a plain static C library.
    -DZLIB_WINAPI=0 "-DZLIB_WINAPI_WITH_LIB=$zlib" -DZLIB_DLL=0 "-DZLIB_DLL_WITH_LIB=$zlib"
    -DWITHOUT_ZLIB_DLL=1 "-DWITHOUT_ZLIB_DLL_WITH_LIB=$zlib")

key=$( (printf '%s\n' "$qt_version" "$archive_version" "${qt_options[@]}" "${archive_options[@]}"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    cat "$here/mingw.cmake") | sha256sum | cut -c1-12)
prefix=$cache/win-qt-6.4.2-archive-3.6.2-$key
[ -f "$prefix/.complete" ] && { echo "$prefix"; exit 0; }

mkdir -p "$cache/src"
fetch_source qt6-base "$qt_version" "$cache/src" >&2
fetch_source libarchive "$archive_version" "$cache/src" >&2

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
started=$SECONDS
cross=(-G Ninja "-DCMAKE_TOOLCHAIN_FILE=$here/mingw.cmake" "-DCMAKE_INSTALL_PREFIX=$prefix")
{
    cmake -S "$cache/src/libarchive-$archive_version" -B "$work/archive" "${cross[@]}" \
        "${archive_options[@]}"
    cmake --build "$work/archive" -j "$jobs"
    cmake --install "$work/archive"
    cmake -S "$cache/src/qt6-base-$qt_version" -B "$work/qt" "${cross[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_options[@]}"
    cmake --build "$work/qt" -j "$jobs"
    cmake --install "$work/qt"
} >"$cache/build-$key.log" 2>&1 || {
    echo "building Qt and libarchive for Windows failed; see $cache/build-$key.log" >&2
    tail -n 30 "$cache/build-$key.log" >&2
    exit 1
}
echo "Qt and libarchive for Windows built in $((SECONDS - started)) s on $jobs jobs" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
