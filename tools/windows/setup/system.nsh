; Calls into Windows through the System plug-in, for both the setup and the
; uninstaller (each needs its own copy of a function).

; FileSha256: $R0 a file -> $R1 its SHA-256 in lower-case hex, "" when it
; cannot be read. CryptoAPI, since NSIS itself hashes nothing.
!macro FILE_SHA256_FUNC un
Function ${un}FileSha256
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    StrCpy $R1 ""
    ; PROV_RSA_AES, CRYPT_VERIFYCONTEXT, CALG_SHA_256
    System::Call 'advapi32::CryptAcquireContextW(*p .r0, p 0, p 0, i 24, i 0xF0000000) i .r1'
    ${If} $1 <> 0
        System::Call 'advapi32::CryptCreateHash(p r0, i 0x800C, p 0, i 0, *p .r2) i .r1'
        System::Call 'kernel32::CreateFileW(w R0, i 0x80000000, i 1, p 0, i 3, i 0, p 0) p .r3'
        ${If} $1 <> 0
        ${AndIf} $3 P<> -1
            System::Alloc 65536
            Pop $4
            ${Do}
                System::Call 'kernel32::ReadFile(p r3, p r4, i 65536, *i .r5, p 0) i .r1'
                ${If} $1 = 0
                    StrCpy $5 -1
                ${EndIf}
                ${IfThen} $5 <= 0 ${|} ${Break} ${|}
                System::Call 'advapi32::CryptHashData(p r2, p r4, i r5, i 0)'
            ${Loop}
            ${If} $5 = 0
                System::Call 'advapi32::CryptGetHashParam(p r2, i 2, p r4, *i 32, i 0) i .r1'
                ${For} $5 0 31
                    IntPtrOp $0 $4 + $5
                    System::Call '*$0(&i1 .r1)'
                    IntOp $1 $1 & 0xff
                    IntFmt $1 "%02x" $1
                    StrCpy $R1 "$R1$1"
                ${Next}
            ${EndIf}
            System::Free $4
            System::Call 'kernel32::CloseHandle(p r3)'
        ${EndIf}
        System::Call 'advapi32::CryptDestroyHash(p r2)'
        System::Call 'advapi32::CryptReleaseContext(p r0, i 0)'
    ${EndIf}
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend

; ChooserRunning: $R0 the program's path -> $R1 1 when a chooser started
; from it runs: a window with its caption whose process has that image, or
; the file held as a running image is (no write access to it).
!macro CHOOSER_RUNNING_FUNC un
Function ${un}ChooserRunning
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy $R1 0
    StrCpy $0 0
    ${Do}
        FindWindow $0 "" "${CAPTION}" "" $0
        ${IfThen} $0 = 0 ${|} ${Break} ${|}
        System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
        ; PROCESS_QUERY_LIMITED_INFORMATION
        System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r1) p .r2'
        ${If} $2 P<> 0
            System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN})'
            System::Call 'kernel32::CloseHandle(p r2)'
            ${If} $3 == $R0
                StrCpy $R1 1
                ${Break}
            ${EndIf}
        ${EndIf}
    ${Loop}
    ${If} $R1 = 0
    ${AndIf} ${FileExists} $R0
        ClearErrors
        FileOpen $1 $R0 a
        ${If} ${Errors}
            StrCpy $R1 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; CloseChooser: $R0 the program's path; asks until no chooser runs from it,
; or stops the setup (exit status 3) when the user gives up.
Function ${un}CloseChooser
    ${Do}
        Call ${un}ChooserRunning
        ${IfThen} $R1 = 0 ${|} ${Break} ${|}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${CAPTION} is running from $R0.$\r$\nClose it, then choose Retry." \
            /SD IDCANCEL IDRETRY retry
        DetailPrint "${CAPTION} is running from $R0: stopped without changing anything."
        SetErrorLevel 3
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
