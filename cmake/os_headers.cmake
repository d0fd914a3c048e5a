# Refuses a system header outside the per-system sub-folders: the program
# calls the operating system only from posix/ and win32/ folders, so that a
# second system's side sits beside the first without touching anything else.
#   cmake -DROOTS=<folders, ;-separated> [-DSTAMP=<file>] -P os_headers.cmake
# Fails naming every file and line that breaks the rule; writes STAMP when
# none does, for the build to know the check is done.
set(system_headers
    "unistd\\.h" "fcntl\\.h" "dirent\\.h" "pwd\\.h" "grp\\.h" "dlfcn\\.h" "poll\\.h"
    "spawn\\.h" "sys/[^>\"]+" "linux/[^>\"]+" "[Ww]indows\\.h" "[Ww]inbase\\.h" "io\\.h"
    "direct\\.h" "[Ss]hlobj\\.h" "[Tt]lhelp32\\.h")
list(JOIN system_headers "|" alternatives)
set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})[>\"]")

set(refused "")
foreach(root IN LISTS ROOTS)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false
        "${root}/*.c" "${root}/*.cpp" "${root}/*.h" "${root}/*.hpp")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH below "${root}" "${source}")
        if(below MATCHES "(^|/)(posix|win32)/")
            continue()
        endif()
        file(STRINGS "${source}" lines REGEX "${include_line}")
        foreach(line IN LISTS lines)
            string(STRIP "${line}" line)
            string(APPEND refused "\n  ${source}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(refused)
    message(FATAL_ERROR "a system header outside posix/ or win32/ (the system is "
        "called through platform/host/host.h):${refused}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
