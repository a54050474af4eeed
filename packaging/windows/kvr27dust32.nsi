; The Windows installer of kvr27dust32: both programs for the current user,
; without administrator rights, under the user's local programs folder.
; Made by cmake/package-windows.cmake, which passes:
;   VERSION       the tool's version
;   PROGRAM_DIR   the folder holding kvr27dust32.exe and kvr27dust32-sim.exe,
;                 and their console launchers kvr27dust32.com, kvr27dust32-sim.com
;   ICON          the programs' icon
;   OUTFILE       the installer to write
Unicode true
; A 64-bit installer: the programs are 64-bit, and so is every PC they run on.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "kvr27dust32"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The shortcuts start the programs here, so msp430_log.txt lands in a folder
; the user may write; the uninstaller leaves it, log and all. The demo
; starts in a folder of its own below it: its simulated line's log never
; mixes with the log of real detectors.
!define WORK_DIR "$LOCALAPPDATA\${PRODUCT}"
!define DEMO_WORK_DIR "${WORK_DIR}\demo"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PRODUCT}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Offered, not ticked: with no dongle plugged in, the first thing a new user
; would see is the message that there is none.
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "English"

; What the uninstaller leaves, and where: the user's history, reports and
; logs, and the settings.
LangString KEPT_TEXT ${LANG_POLISH} "Historia badań, dziennik i inne pliki programu zostają w folderze $LOCALAPPDATA\${PRODUCT}, a ustawienia w rejestrze (HKEY_CURRENT_USER\Software\${PRODUCT}\${PRODUCT}). Usuń je sam, jeśli nie są już potrzebne."
LangString KEPT_TEXT ${LANG_ENGLISH} "The survey history, the log and the program's other files stay in the folder $LOCALAPPDATA\${PRODUCT}, and the settings in the registry (HKEY_CURRENT_USER\Software\${PRODUCT}\${PRODUCT}). Remove them yourself when they are no longer needed."

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${PROGRAM_DIR}/${PRODUCT}.exe"
    File "${PROGRAM_DIR}/${PRODUCT}-sim.exe"
    ; Typed in a console, each name finds its .com first: cmd then waits for
    ; the program, hands it the password typed and gets its exit code.
    File "${PROGRAM_DIR}/${PRODUCT}.com"
    File "${PROGRAM_DIR}/${PRODUCT}-sim.com"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${WORK_DIR}"
    CreateDirectory "${DEMO_WORK_DIR}"
    ; A shortcut's working folder is the output path at its creation.
    SetOutPath "${WORK_DIR}"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0
    SetOutPath "${DEMO_WORK_DIR}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (demo).lnk" "$INSTDIR\${PRODUCT}-sim.exe" "" "$INSTDIR\${PRODUCT}-sim.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    ; The programs' folder on the user's own search path, so that a console
    ; opened later knows the tool's name; once, however often installed.
    ReadRegStr $0 HKCU "Environment" "Path"
    ${WordFind} ";$0;" ";$INSTDIR;" "E+1{" $1
    ${If} ${Errors}
        ${If} $0 == ""
            StrCpy $0 "$INSTDIR"
        ${Else}
            StrCpy $0 "$0;$INSTDIR"
        ${EndIf}
        WriteRegExpandStr HKCU "Environment" "Path" "$0"
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
    ${EndIf}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (demo).lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\${PRODUCT}-sim.exe"
    Delete "$INSTDIR\${PRODUCT}.com"
    Delete "$INSTDIR\${PRODUCT}-sim.com"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The programs' folder off the user's search path, the rest of it kept.
    ReadRegStr $0 HKCU "Environment" "Path"
    ${un.WordReplace} "$0" ";$INSTDIR" "" "+" $0
    ${un.WordReplace} "$0" "$INSTDIR;" "" "+" $0
    ${un.WordReplace} "$0" "$INSTDIR" "" "+" $0
    ${If} $0 == ""
        DeleteRegValue HKCU "Environment" "Path"
    ${Else}
        WriteRegExpandStr HKCU "Environment" "Path" "$0"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
    ; Said in the list of what was done, and in a box unless silent.
    DetailPrint "$(KEPT_TEXT)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(KEPT_TEXT)" /SD IDOK
SectionEnd
