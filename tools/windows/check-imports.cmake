# cmake -DFILE=x.exe -P check-imports.cmake: fails unless every DLL the file
# imports (as objdump -p lists them) ships with Windows 10.
cmake_policy(SET CMP0057 NEW)
set(system_dlls advapi32 bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d9 dwmapi dwrite dxgi
    gdi32 imm32 kernel32 msvcrt netapi32 ntdll ole32 oleaut32 opengl32 psapi setupapi shell32
    shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32 authz mpr rpcrt4 shcore)
execute_process(COMMAND x86_64-w64-mingw32-objdump -p ${FILE} OUTPUT_VARIABLE dump
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -p ${FILE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
if(NOT lines)
    message(FATAL_ERROR "${FILE} imports no DLL at all: not a program objdump understands")
endif()
set(foreign)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: ([^\n\r ]+).*" "\\1" dll "${line}")
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")
    if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
        list(APPEND foreign ${dll})
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "${FILE} imports DLLs that do not ship with Windows: ${foreign}")
endif()
