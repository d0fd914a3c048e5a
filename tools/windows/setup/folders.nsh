; Where the chooser will look for the simulator, worked out the way the
; program itself does from its own folder, so the setup can warn before it
; installs into a folder the program would not find.

; FirstAt TEXT WORD -> $R9: 0-based index of the first case-sensitive WORD
; in TEXT, or -1.
!macro FIRST_AT_FUNC un
Function ${un}FirstAt
    Exch $1 ; word
    Exch
    Exch $0 ; text
    Push $2
    Push $3
    StrLen $3 $1
    StrCpy $R9 0
    ${Do}
        StrCpy $2 $0 $3 $R9
        ${If} $2 == ""
            StrCpy $R9 -1
            ${Break}
        ${EndIf}
        ${IfThen} $2 S== $1 ${|} ${Break} ${|}
        IntOp $R9 $R9 + 1
    ${Loop}
    Pop $3
    Pop $2
    Pop $0
    Pop $1
FunctionEnd
!macroend
!insertmacro FIRST_AT_FUNC ""

; The simulator's bitmap folder below $INSTDIR: skins.ini's quvex value
; when there is one, else bmps.
Function BitmapFolder
    ReadINIStr $R8 "$INSTDIR\skins\skins.ini" Directories quvex
    ${IfThen} $R8 == "" ${|} StrCpy $R8 bmps ${|}
    StrCpy $R8 "$INSTDIR\$R8"
FunctionEnd

; $R7: the base folder the program derives from its folder $INSTDIR\skins
; when it reads a skins.ini: its path up to the first "quvex", else c:\quvex.
Function ProgramBase
    Push "$INSTDIR\skins"
    Push quvex
    Call FirstAt
    ${If} $R9 < 0
        StrCpy $R7 "c:\quvex"
    ${Else}
        IntOp $R9 $R9 + 5
        StrCpy $R7 "$INSTDIR\skins" $R9
    ${EndIf}
FunctionEnd

; $R6: where the program in $INSTDIR\skins will look for the bitmaps, given
; whether a skins.ini will be there; "" when it cannot tell.
Function ProgramBitmaps
    ${If} ${FileExists} "$INSTDIR\skins\skins.ini"
    ${OrIf} $WriteIni == 1
        Call ProgramBase
        ReadINIStr $R6 "$INSTDIR\skins\skins.ini" Directories quvex
        ${IfThen} $R6 == "" ${|} StrCpy $R6 bmps ${|}
        StrCpy $R6 "$R7\$R6"
    ${Else}
        Push "$INSTDIR\skins"
        Push skins
        Call FirstAt
        StrCpy $R6 ""
        ${IfThen} $R9 >= 0 ${|} StrCpy $R6 "$INSTDIR\skins" $R9 ${|}
        ${IfThen} $R6 != "" ${|} StrCpy $R6 "$R6bmps" ${|}
    ${EndIf}
FunctionEnd

; $WriteIni: 1 when there is no skins.ini and the default one would lead the
; program to this folder; without it the program takes its own folder's
; parent, which is right for $INSTDIR\skins.
Function DecideIni
    StrCpy $WriteIni 0
    ${IfNot} ${FileExists} "$INSTDIR\skins\skins.ini"
        Call ProgramBase
        ${IfThen} $R7 == $INSTDIR ${|} StrCpy $WriteIni 1 ${|}
    ${EndIf}
FunctionEnd
