# The project's (and the probe's) toolchain: MinGW as Qt and libarchive were
# built with (mingw.cmake), plus the prefix third-party.sh made, given as
# -DQS_WIN_PREFIX=..., and the host's Qt for moc, rcc and uic.
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
if(NOT QS_WIN_PREFIX)
    message(FATAL_ERROR "set QS_WIN_PREFIX to the prefix tools/windows/third-party.sh prints")
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QS_WIN_PREFIX)
list(APPEND CMAKE_PREFIX_PATH ${QS_WIN_PREFIX})
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# Tests run under Wine in the prefix QS_WINEPREFIX names (wine-prefix.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
# Static zlib, as Qt and libarchive were built with; the import library
# beside it would make the program need zlib1.dll.
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "static zlib")
set(ZLIB_INCLUDE_DIR /usr/x86_64-w64-mingw32/include CACHE PATH "zlib headers")
