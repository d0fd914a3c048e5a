# What a static Windows program of ours links beside Qt: libarchive and zlib
# as static libraries, and a check that the linked file imports only DLLs
# that ship with Windows.
find_library(QS_LIBARCHIVE_STATIC NAMES libarchive_static.a REQUIRED)
find_library(QS_ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(QS_LIBARCHIVE_INCLUDE archive.h REQUIRED)
if(NOT TARGET LibArchive::LibArchive)
    add_library(LibArchive::LibArchive INTERFACE IMPORTED GLOBAL)
    target_include_directories(LibArchive::LibArchive INTERFACE ${QS_LIBARCHIVE_INCLUDE})
    # Without it archive.h declares every function imported from a DLL.
    target_compile_definitions(LibArchive::LibArchive INTERFACE LIBARCHIVE_STATIC)
    target_link_libraries(LibArchive::LibArchive INTERFACE ${QS_LIBARCHIVE_STATIC}
        ${QS_ZLIB_STATIC})
endif()

set(QS_CHECK_IMPORTS ${CMAKE_CURRENT_LIST_DIR}/check-imports.cmake)
function(qs_windows_only_system_dlls target)
    # The C and C++ runtimes linked in, not taken from DLLs next to the file.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
        $<$<CONFIG:Release>:-s>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -P ${QS_CHECK_IMPORTS}
        VERBATIM)
endfunction()
