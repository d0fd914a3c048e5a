; quvex-skins-setup.exe: puts the chooser into a simulator's skins folder,
; with a Start menu entry and an uninstaller. Built by make-setup.sh, which
; passes the files: PROGRAM, PACK, PACK_SHA256, ICON, LICENSE, NOTICES, OUTFILE.
;
; Per user without administrator rights (HKCU, the user's Start menu); for
; all users (HKLM, the common Start menu) when run elevated, unless
; /CurrentUser is given.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define CAPTION "QUVEX Skins"
!define VERSION 2.0.0.0
!define PUBLISHER "The quvex-skins authors"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\quvex-skins"
!define UNINSTALLER quvex-skins-uninstall.exe

Name "${CAPTION}"
OutFile "${OUTFILE}"
BrandingText "quvex-skins ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion ${VERSION}
VIFileVersion ${VERSION}
VIAddVersionKey /LANG=0 ProductName "${CAPTION}"
VIAddVersionKey /LANG=0 ProductVersion ${VERSION}
VIAddVersionKey /LANG=0 FileVersion ${VERSION}
VIAddVersionKey /LANG=0 FileDescription "${CAPTION} setup"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 LegalCopyright "MIT licence, ${PUBLISHER}"

Var AllUsers
Var WriteIni
Var OnFolderPage

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_LICENSEPAGE_TEXT_TOP "quvex-skins is under the MIT licence; its third-party notices go beside it."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_HEADER_TEXT "Choose the simulator"
!define MUI_PAGE_HEADER_SUBTEXT "QUVEX Skins goes into the skins folder of the QUVEX simulator."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "The simulator's folder (it holds the bitmap folder bmps)"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderPageShown
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeft
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Removes quvex-skins.exe, skins.zip (unless it was changed), the licence files, the shortcuts and the entry in Apps from $INSTDIR. The skins, the unpacked pack, (previous look), (original look), skins.ini and the simulator's bitmaps stay as they are."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

!include folders.nsh
!include system.nsh
!insertmacro FILE_SHA256_FUNC un.
!insertmacro CHOOSER_RUNNING_FUNC ""
!insertmacro CHOOSER_RUNNING_FUNC un.

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 /CurrentUser $1
    ${If} ${Errors}
        UserInfo::GetAccountType
        Pop $1
        ${IfThen} $1 == Admin ${|} StrCpy $AllUsers 1 ${|}
    ${EndIf}
    ${If} $AllUsers = 1
        SetShellVarContext all
    ${EndIf}
    ; /D= wins; then the folder chosen last time; then C:\quvex if it is a
    ; simulator's; else the folder page starts empty and asks.
    ${If} $INSTDIR == ""
        ReadRegStr $0 SHCTX "${KEY}" InstallLocation
        ${If} $0 != ""
            ${GetParent} $0 $INSTDIR
        ${ElseIf} ${FileExists} "C:\quvex\bmps\*.*"
            StrCpy $INSTDIR "C:\quvex"
        ${EndIf}
    ${EndIf}
    ${If} ${Silent}
    ${AndIf} $INSTDIR == ""
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Function FolderPageShown
    StrCpy $OnFolderPage 1
    Call .onVerifyInstDir
FunctionEnd

; The page says, for the folder in the box, what goes where.
Function .onVerifyInstDir
    ${IfThen} $INSTDIR == "" ${|} Abort ${|}
    ${IfThen} $OnFolderPage != 1 ${|} Return ${|}
    Call DecideIni
    StrCpy $0 "skins.zip and the licence files"
    ${IfThen} $WriteIni = 1 ${|} StrCpy $0 "skins.zip, the licence files and a skins.ini" ${|}
    FindWindow $1 "#32770" "" $HWNDPARENT
    GetDlgItem $1 $1 1006
    SendMessage $1 ${WM_SETTEXT} 0 "STR:Setup puts quvex-skins.exe, $0 into the simulator's skins folder:$\r$\n$\r$\n        $INSTDIR\skins$\r$\n$\r$\nThe bitmaps, the skins and a skins.ini already there stay as they are. If the simulator is elsewhere, choose its folder."
FunctionEnd

Function FolderPageLeft
    Call BitmapFolder
    ${IfNot} ${FileExists} "$R8\*.*"
        MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
            "$INSTDIR has no bitmap folder ($R8), so it does not look like the simulator's folder.$\r$\n$\r$\nInstall into it anyway?" \
            /SD IDYES IDYES +2
        Abort
    ${EndIf}
    Call DecideIni
    Call ProgramBitmaps
    ${If} $R6 != $R8
        MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
            "Started from $INSTDIR\skins, ${CAPTION} would look for the simulator's bitmaps in $\"$R6$\", not in $R8: it finds its simulator from its own path.$\r$\n$\r$\nInstall into it anyway?" \
            /SD IDYES IDYES +2
        Abort
    ${EndIf}
    StrCpy $OnFolderPage 0
FunctionEnd

Section "${CAPTION}" SecProgram
    SectionIn RO
    StrCpy $R0 "$INSTDIR\skins\quvex-skins.exe"
    Call CloseChooser
    Call DecideIni
    SetOutPath "$INSTDIR\skins"
    File "/oname=quvex-skins.exe" "${PROGRAM}"
    File "/oname=skins.zip" "${PACK}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
    ${If} $WriteIni = 1
        ; The bytes the Linux install writes.
        FileOpen $0 "$INSTDIR\skins\skins.ini" w
        FileWrite $0 "[Directories]$\r$\nquvex=bmps$\r$\nskins=skins$\r$\n"
        FileClose $0
        DetailPrint "Written: $INSTDIR\skins\skins.ini"
    ${Else}
        DetailPrint "skins.ini not written: kept as it is, or the program finds this folder without one."
    ${EndIf}
    WriteUninstaller "$INSTDIR\skins\${UNINSTALLER}"
    ; The working folder is $OUTPATH: the skins folder, where the pack lies.
    CreateShortcut "$SMPROGRAMS\${CAPTION}.lnk" "$INSTDIR\skins\quvex-skins.exe" "" \
        "$INSTDIR\skins\quvex-skins.exe" 0
    Call WriteEntry
SectionEnd

Section /o "Desktop shortcut" SecDesktop
    SetOutPath "$INSTDIR\skins"
    CreateShortcut "$DESKTOP\${CAPTION}.lnk" "$INSTDIR\skins\quvex-skins.exe" "" \
        "$INSTDIR\skins\quvex-skins.exe" 0
    WriteRegStr SHCTX "${KEY}" DesktopShortcut "$DESKTOP\${CAPTION}.lnk"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
!insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The chooser, its skin pack and a Start menu entry."
!insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut on the desktop as well."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function WriteEntry
    StrCpy $0 ""
    ${IfThen} $AllUsers = 1 ${|} StrCpy $0 " /AllUsers" ${|}
    StrCpy $1 "$INSTDIR\skins"
    WriteRegStr SHCTX "${KEY}" DisplayName "${CAPTION}"
    WriteRegStr SHCTX "${KEY}" DisplayIcon "$1\quvex-skins.exe,0"
    WriteRegStr SHCTX "${KEY}" DisplayVersion ${VERSION}
    WriteRegStr SHCTX "${KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${KEY}" InstallLocation $1
    WriteRegStr SHCTX "${KEY}" UninstallString "$\"$1\${UNINSTALLER}$\"$0"
    WriteRegStr SHCTX "${KEY}" QuietUninstallString "$\"$1\${UNINSTALLER}$\"$0 /S"
    WriteRegDWORD SHCTX "${KEY}" NoModify 1
    WriteRegDWORD SHCTX "${KEY}" NoRepair 1
    WriteRegStr SHCTX "${KEY}" StartMenuShortcut "$SMPROGRAMS\${CAPTION}.lnk"
    WriteRegStr SHCTX "${KEY}" PackSha256 ${PACK_SHA256}
    ${GetSize} $1 "/M=quvex-skins*.exe /S=0K /G=0" $3 $4 $5
    ${GetSize} $1 "/M=skins.zip /S=0K /G=0" $6 $4 $5
    IntOp $3 $3 + $6
    ${GetSize} $1 "/M=*.txt /S=0K /G=0" $6 $4 $5
    IntOp $3 $3 + $6
    WriteRegDWORD SHCTX "${KEY}" EstimatedSize $3
FunctionEnd

Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 /AllUsers $1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
        SetShellVarContext all
        ; An entry for all users is removed elevated: Apps starts it as is.
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != Admin
            ExecShell runas "$INSTDIR\${UNINSTALLER}" $0
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; Only what the setup put there; $INSTDIR is the skins folder.
Section Uninstall
    StrCpy $R0 "$INSTDIR\quvex-skins.exe"
    Call un.CloseChooser
    Delete "$INSTDIR\quvex-skins.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    ReadRegStr $0 SHCTX "${KEY}" PackSha256
    StrCpy $R0 "$INSTDIR\skins.zip"
    Call un.FileSha256
    ${If} $R1 != ""
    ${AndIf} $R1 == $0
        Delete "$INSTDIR\skins.zip"
    ${ElseIf} ${FileExists} "$INSTDIR\skins.zip"
        DetailPrint "Kept: $INSTDIR\skins.zip (changed since it was installed)"
    ${EndIf}
    ReadRegStr $0 SHCTX "${KEY}" StartMenuShortcut
    ${IfThen} $0 != "" ${|} Delete $0 ${|}
    ReadRegStr $0 SHCTX "${KEY}" DesktopShortcut
    ${IfThen} $0 != "" ${|} Delete $0 ${|}
    DeleteRegKey SHCTX "${KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd
