; The Windows installer of Image Generator, made on Linux by scripts/build_windows.sh with
; makensis (Debian's nsis) from the same folder the zip is packed from:
;   makensis -DVERSION=1.2 -DVERSION_NUMBERS=1.2.0.0 -DSTAGE=folder -DLISTS=folder
;            -DICON=imagegen.ico -DOUTFILE=setup.exe installer.nsi
; The files of STAGE are listed in LISTS\installed_files.nsh (File lines) and
; LISTS\removed_files.nsh (Delete lines), which the build script writes: the uninstaller removes
; what was installed by name, never a folder's whole content, since the user may install into a
; folder that holds files of their own.
;
; NSIS rather than an MSI made with wixl: wixl has none of the standard dialogs (no licence page,
; no choice of components or folder), and an MSI's per-user install without admin rights needs
; them to be built by hand. NSIS gives these pages, a silent mode (/S) and an uninstaller that
; Settings lists, from one short script.
;
; Per user, without admin rights: the programs go to %LOCALAPPDATA%\Programs\Image Generator,
; the Start-menu entry to the user's own Start menu, and every registry value under HKCU, the
; program's folder on the user's PATH too, when chosen.
; Silent install: setup.exe /S [/ASSOCIATE] [/PATH] [/D=folder]; silent removal:
; uninstall.exe /S [/REMOVESETTINGS], which keeps the user's settings unless told.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${UnStrRep}
${StrStr}

!define PRODUCT "Image Generator"
!define PUBLISHER "Image Generator developers"
; The key Settings > Apps reads this user's installed programs from.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ImageGenerator"
; Image lists are .txt files: the window is offered in their "Open with" list and takes none of
; the text files over from the user's editor.
!define LIST_PROGID "ImageGenerator.ImageList"
!define CLASSES "Software\Classes"
; The user's own environment, whose Path Windows puts after the system's.
!define ENVIRONMENT "Environment"
; Where the window and the command line keep the user's settings (%APPDATA%\imagegen).
!define SETTINGS "$APPDATA\imagegen"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"  ; Windows wants four numbers
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Image Generator developers; MIT license"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\imagegen.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
; The licence in paragraphs, each one line, which the page wraps to its own width.
!insertmacro MUI_PAGE_LICENSE "${LISTS}/license_page.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "${PRODUCT}" ProgramSection
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !include "${LISTS}/installed_files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\imagegen.exe" "" "$INSTDIR\imagegen.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\imagegen.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Offer Image Generator to open image list files (.txt)" AssociationSection
  WriteRegStr HKCU "${CLASSES}\${LIST_PROGID}" "" "Image Generator image list"
  WriteRegStr HKCU "${CLASSES}\${LIST_PROGID}\DefaultIcon" "" "$INSTDIR\imagegen.exe,0"
  WriteRegStr HKCU "${CLASSES}\${LIST_PROGID}\shell\open\command" "" '"$INSTDIR\imagegen.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\.txt\OpenWithProgids" "${LIST_PROGID}" ""
  ; SHCNE_ASSOCCHANGED: the Explorer reads the associations again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; $1 := the user's Path as the registry holds it, unexpanded; empty when there is none. Sets the
; error flag when a Path is there that cannot be read whole (longer than an installer's strings
; hold): it is then left as it is, since writing back what was read would cut it short.
!macro ReadUserPath UN
Function ${UN}ReadUserPath
  ClearErrors
  ReadRegStr $1 HKCU "${ENVIRONMENT}" "Path"
  ${IfNot} ${Errors}
    StrLen $2 $1
    IntOp $3 ${NSIS_MAX_STRLEN} - 1
    ${If} $2 >= $3
      SetErrors
    ${EndIf}
    Return
  ${EndIf}
  ; Not read: no Path is no error; one that is there but could not be read is.
  StrCpy $2 0
  ${Do}
    ClearErrors
    EnumRegValue $3 HKCU "${ENVIRONMENT}" $2
    ${If} $3 == ""
      ClearErrors
      StrCpy $1 ""
      Return
    ${EndIf}
    ${If} $3 == "Path"
      SetErrors
      Return
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro ReadUserPath ""
!insertmacro ReadUserPath "un."

Section /o "Add the command line (imagegen-cli) to your PATH" PathSection
  Call ReadUserPath
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "Your PATH is too long for the installer to change safely; add $INSTDIR to it yourself." \
      /SD IDOK
    Return
  ${EndIf}
  ; Once only, however often the installer runs.
  ${StrStr} $2 ";$1;" ";$INSTDIR;"
  ${If} $2 != ""
    Return
  ${EndIf}
  ${If} $1 == ""
    StrCpy $1 "$INSTDIR"
  ${Else}
    StrCpy $1 "$1;$INSTDIR"
  ${EndIf}
  WriteRegExpandStr HKCU "${ENVIRONMENT}" "Path" "$1"
  ; Programs started from now on, a new command prompt among them, see the new Path.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

; /ASSOCIATE and /PATH choose those parts in a silent install, which shows no components page.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ASSOCIATE" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${AssociationSection} ${SF_SELECTED}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${PathSection} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; Takes the program's folder off the user's Path, wherever it stands there, and the Path value
; itself when nothing else was in it.
Function un.RemoveFromPath
  Call un.ReadUserPath
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "Your PATH is too long for the uninstaller to change safely; take $INSTDIR off it yourself." \
      /SD IDOK
    Return
  ${EndIf}
  ${UnStrRep} $2 ";$1;" ";$INSTDIR;" ";"
  ${If} $2 == ";$1;"
    Return
  ${EndIf}
  ; Without the semicolons put around it above.
  StrCpy $2 $2 "" 1
  StrCpy $2 $2 -1
  ${If} $2 == ""
    DeleteRegValue HKCU "${ENVIRONMENT}" "Path"
  ${Else}
    WriteRegExpandStr HKCU "${ENVIRONMENT}" "Path" "$2"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; The user's settings (folders, recent lists, the firmware folder) stay unless the user says to
; remove them: asked, No first; silently kept, unless /REMOVESETTINGS is given.
Function un.RemoveSettings
  ${IfNot} ${FileExists} "${SETTINGS}\*.*"
    Return
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Also remove your Image Generator settings (the folders it remembers, the recent image lists and the player firmware folder) from ${SETTINGS}?" \
      /SD IDNO IDYES remove
    Return
  ${EndIf}
remove:
  RMDir /r "${SETTINGS}"
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.RemoveFromPath
  Call un.RemoveSettings
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${CLASSES}\.txt\OpenWithProgids" "${LIST_PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.txt\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.txt"
  DeleteRegKey HKCU "${CLASSES}\${LIST_PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  !include "${LISTS}/removed_files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  ; Left in place if the user put files of their own there.
  RMDir "$INSTDIR"
  ; The folder of the user's programs, made by this installer when it came first, goes too when
  ; nothing is left in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; So do the keys above ours that this installer made, when they hold nothing else.
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  DeleteRegKey /ifempty HKCU "${CLASSES}"
SectionEnd
