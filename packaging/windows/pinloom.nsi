; The Windows installer and uninstaller: for the user alone (%LOCALAPPDATA%\Programs, HKCU, the
; user's Start menu) or for all users (Program Files, HKLM, the common Start menu), in English or
; Chinese as the system is; a new version replaces an installed one in its mode and folder.
;
; A script of the project's own, not CPack's NSIS template: that template would have to be
; replaced whole (mode page, upgrade, running check), and its uninstaller's file list is plain
; Delete lines, while this one checks every file it removes (one in use is named to the user and
; scheduled for removal at restart). CPack still stages the files, through its External
; generator, and nsis.cmake writes the file lists and runs makensis with the defines:
;   VERSION  OUTFILE  STAGE (the staged files)  FILES (their lists, .nsh)  ICON  HEADER  SIDE
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
; A file that cannot be replaced ends the installation (a silent one too) instead of being skipped.
AllowSkipFiles off

!define PUBLISHER "Pinloom developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinloom"
; The mutex the running program holds (kRunningMutex in app/startup.h).
!define RUNNING_MUTEX "org.example.Pinloom"
!define SYNCHRONIZE 0x00100000

Name "Pinloom"
OutFile "${OUTFILE}"
BrandingText " "

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

; MultiUser.nsh: the mode page for administrators (a user without the rights installs for
; themselves alone), /AllUsers and /CurrentUser on the command line, and the mode and folder of
; an installed version as the defaults.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Pinloom"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "$(ModeAllUsers)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "$(ModeCurrentUser)"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(AllUsersNotPossible)"
!define MULTIUSER_INIT_FUNCTIONQUIT QuitRefused
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILES}"

Var Upgrading        ; 1: an installed version is replaced in its mode and folder
Var OldFolder
Var HadDesktopShortcut
Var Left             ; the files the uninstaller could not remove, one a line
Var Unscheduled      ; 1: some of them could not even be scheduled for removal at restart
Var UnHeader
Var UnSubheader
Var UnFinishText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MULTIUSER_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpgrading
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpgrading
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\pinloom.exe"
; The finish page's second box makes the desktop shortcut; unticked unless an upgraded version
; had one.
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(DesktopShortcut)"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION CreateDesktopShortcut
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$UnHeader"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$UnSubheader"
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$UnFinishText"
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!insertmacro MUI_UNPAGE_FINISH

; The first is taken where the system's language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "Pinloom"
VIAddVersionKey /LANG=${LANG_ENGLISH} CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "Pinloom ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "Copyright (c) 2026 Pinloom developers"

LangString ModeAllUsers ${LANG_ENGLISH} "Install for &all users"
LangString ModeAllUsers ${LANG_SIMPCHINESE} "为所有用户安装(&A)"
LangString ModeCurrentUser ${LANG_ENGLISH} "Install just for &me"
LangString ModeCurrentUser ${LANG_SIMPCHINESE} "仅为我安装(&M)"
LangString AllUsersNotPossible ${LANG_ENGLISH} "Installing for all users needs administrator rights. Without /AllUsers, Pinloom is installed for you alone."
LangString AllUsersNotPossible ${LANG_SIMPCHINESE} "为所有用户安装需要管理员权限。不加 /AllUsers 时，Pinloom 只为你自己安装。"
LangString RunningSetup ${LANG_ENGLISH} "Pinloom is running. Close Pinloom, then choose Retry. Cancel ends the setup."
LangString RunningSetup ${LANG_SIMPCHINESE} "Pinloom 正在运行。请先关闭 Pinloom，然后点击“重试”；点击“取消”退出安装。"
LangString RunningUninstall ${LANG_ENGLISH} "Pinloom is running. Close Pinloom, then choose Retry. Cancel ends the uninstall, which leaves Pinloom as it is."
LangString RunningUninstall ${LANG_SIMPCHINESE} "Pinloom 正在运行。请先关闭 Pinloom，然后点击“重试”；点击“取消”退出卸载，Pinloom 保持原样。"
LangString OldNotRemoved ${LANG_ENGLISH} "The installed version of Pinloom in $OldFolder could not be removed completely: some of its files are in use. Restart Windows, then run this setup again."
LangString OldNotRemoved ${LANG_SIMPCHINESE} "无法完全删除 $OldFolder 中已安装的 Pinloom：其中有文件正在使用。请重新启动 Windows，然后再次运行安装程序。"
LangString DesktopShortcut ${LANG_ENGLISH} "Create a &desktop shortcut"
LangString DesktopShortcut ${LANG_SIMPCHINESE} "创建桌面快捷方式(&D)"
LangString LeftScheduled ${LANG_ENGLISH} "These files of Pinloom are in use and could not be removed. They will be removed when Windows restarts:"
LangString LeftScheduled ${LANG_SIMPCHINESE} "Pinloom 的以下文件正在使用，无法删除，将在 Windows 重新启动时删除："
LangString LeftInPlace ${LANG_ENGLISH} "These files of Pinloom are in use and could not be removed, nor scheduled for removal at restart. Close the program that uses them, then delete them and the folder $INSTDIR:"
LangString LeftInPlace ${LANG_SIMPCHINESE} "Pinloom 的以下文件正在使用，无法删除，也无法安排在重新启动时删除。请关闭使用它们的程序，然后删除这些文件和文件夹 $INSTDIR："
LangString UnPartTitle ${LANG_ENGLISH} "Uninstallation Not Complete"
LangString UnPartTitle ${LANG_SIMPCHINESE} "卸载未完成"
LangString UnPartSubtitle ${LANG_ENGLISH} "Some files of Pinloom are still in $INSTDIR."
LangString UnPartSubtitle ${LANG_SIMPCHINESE} "$INSTDIR 中仍有 Pinloom 的文件。"
LangString UnPartText ${LANG_ENGLISH} "Pinloom has been removed from the Start menu and from Apps & features, but some of its files are still in $INSTDIR.$\r$\n$\r$\nDelete them once the program that uses them is closed."
LangString UnPartText ${LANG_SIMPCHINESE} "Pinloom 已从“开始”菜单和“应用和功能”中删除，但 $INSTDIR 中仍有它的文件。$\r$\n$\r$\n请在使用它们的程序关闭后删除这些文件。"

; Puts "closed" on the stack once Pinloom no longer runs, asking the user to close it
; (Retry/Cancel); "cancel" when the user cancels, or at once in a silent run.
!macro WAIT_UNTIL_CLOSED PREFIX TEXT
  Function ${PREFIX}WaitUntilClosed
    Push $0
    ${Do}
      System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "Global\${RUNNING_MUTEX}") p .r0'
      ${If} $0 == 0
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .r0'
      ${EndIf}
      ${If} $0 == 0
        StrCpy $0 closed
        ${ExitDo}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $0 cancel
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT}" /SD IDCANCEL IDRETRY retry
      ${ExitDo}
      retry:
    ${Loop}
    Exch $0
  FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED "" "$(RunningSetup)"
!insertmacro WAIT_UNTIL_CLOSED "un." "$(RunningUninstall)"

; Exit status 2: refused, nothing changed (Pinloom runs, the user cancelled, or /AllUsers
; without the rights).
Function QuitRefused
  SetErrorLevel 2
  Quit
FunctionEnd

Function .onInit
  !insertmacro MULTIUSER_INIT
  ; An installed version in the chosen mode: its folder, also for an installer of CPack's that
  ; wrote no InstallLocation (the folder of the uninstaller its UninstallString names).
  StrCpy $Upgrading 0
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "UninstallString"
  ${If} $0 != ""
    StrCpy $Upgrading 1
    ReadRegStr $OldFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $OldFolder == ""
      Call UninstallerFolder
      StrCpy $OldFolder $0
    ${EndIf}
    StrCpy $INSTDIR $OldFolder
  ${EndIf}
  StrCpy $HadDesktopShortcut 0
  ${If} ${FileExists} "$DESKTOP\Pinloom.lnk"
    StrCpy $HadDesktopShortcut 1
  ${EndIf}
  Call WaitUntilClosed
  Pop $0
  ${If} $0 == cancel
    Call QuitRefused
  ${EndIf}
FunctionEnd

; $0: a command line whose program may be quoted; becomes the folder of that program.
Function UninstallerFolder
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
    StrCpy $2 0
    ${Do}
      StrCpy $1 $0 1 $2
      ${If} $1 == '"'
      ${OrIf} $1 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
    StrCpy $0 $0 $2
  ${EndIf}
  ${GetParent} $0 $0
FunctionEnd

Function SkipWhenUpgrading
  ${If} $Upgrading == 1
    Abort
  ${EndIf}
FunctionEnd

Function FinishShow
  ${If} $HadDesktopShortcut == 1
    SendMessage $mui.FinishPage.ShowReadme ${BM_SETCHECK} ${BST_CHECKED} 0
  ${EndIf}
FunctionEnd

Function CreateDesktopShortcut
  CreateShortCut "$DESKTOP\Pinloom.lnk" "$INSTDIR\pinloom.exe"
FunctionEnd

Section
  ; Pinloom may have been started while the pages were shown.
  Call WaitUntilClosed
  Pop $0
  ${If} $0 == cancel
    SetErrorLevel 2
    Abort
  ${EndIf}
  ; The installed version's own uninstaller removes its files, whatever they were, in its mode,
  ; silently and in place (_?=), so that its status can be waited for.
  ${If} $Upgrading == 1
  ${AndIf} ${FileExists} "$OldFolder\Uninstall.exe"
    ClearErrors
    ExecWait '"$OldFolder\Uninstall.exe" /S /$MultiUser.InstallMode _?=$OldFolder' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
      ; What it left goes at the restart, its own uninstaller and folder with it.
      Delete /REBOOTOK "$OldFolder\Uninstall.exe"
      RMDir /REBOOTOK "$OldFolder"
      MessageBox MB_OK|MB_ICONSTOP "$(OldNotRemoved)" /SD IDOK
      SetErrorLevel 3
      Abort
    ${EndIf}
  ${EndIf}
  !insertmacro PINLOOM_INSTALL_FILES
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Pinloom.lnk" "$INSTDIR\pinloom.exe"
  ${If} ${Silent}
  ${AndIf} $HadDesktopShortcut == 1
    Call CreateDesktopShortcut
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Pinloom"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pinloom.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K /G=1" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes a file of the installation, or schedules it for removal at restart and notes it.
Function un.RemoveFile
  Exch $0
  ClearErrors
  Delete /REBOOTOK "$INSTDIR\$0"
  ${If} ${Errors}
    StrCpy $Unscheduled 1
    StrCpy $Left "$Left$\r$\n$0"
  ${ElseIf} ${FileExists} "$INSTDIR\$0"
    StrCpy $Left "$Left$\r$\n$0"
  ${EndIf}
  Pop $0
FunctionEnd

!macro PINLOOM_REMOVE_FILE NAME
  Push "${NAME}"
  Call un.RemoveFile
!macroend

!macro PINLOOM_REMOVE_FOLDER NAME
  RMDir /REBOOTOK "$INSTDIR\${NAME}"
!macroend

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  Call un.WaitUntilClosed
  Pop $0
  ${If} $0 == cancel
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $UnHeader "$(MUI_UNTEXT_FINISH_TITLE)"
  StrCpy $UnSubheader "$(MUI_UNTEXT_FINISH_SUBTITLE)"
  StrCpy $UnFinishText "$(MUI_UNTEXT_FINISH_INFO_TEXT)"
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  Pop $0
  ${If} $0 == cancel
    SetErrorLevel 2
    Abort
  ${EndIf}
  StrCpy $Left ""
  StrCpy $Unscheduled 0
  !insertmacro PINLOOM_REMOVE_FILES
  ; Run in place (_?=, as an upgrade runs it), the uninstaller and its folder are the caller's.
  ${If} $EXEPATH != "$INSTDIR\Uninstall.exe"
    !insertmacro PINLOOM_REMOVE_FILE "Uninstall.exe"
    RMDir /REBOOTOK "$INSTDIR"
  ${EndIf}
  Delete "$SMPROGRAMS\Pinloom.lnk"
  Delete "$DESKTOP\Pinloom.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $Left != ""
    ; The page stays, its details shown, until the user goes on.
    SetAutoClose false
    SetDetailsView show
    StrCpy $UnHeader "$(UnPartTitle)"
    StrCpy $UnSubheader "$(UnPartSubtitle)"
    ${If} $Unscheduled == 1
      StrCpy $UnFinishText "$(UnPartText)"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(LeftInPlace)$\r$\n$Left" /SD IDOK
      SetErrorLevel 3
    ${Else}
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(LeftScheduled)$\r$\n$Left" /SD IDOK
      ; ERROR_SUCCESS_REBOOT_REQUIRED
      SetErrorLevel 3010
    ${EndIf}
  ${EndIf}
SectionEnd
