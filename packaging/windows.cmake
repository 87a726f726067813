# The Windows installer (NSIS, 64-bit, per machine) and a portable zip of the same files: the
# program with Qt's DLLs beside it (Qt under the LGPL-3, as shared libraries the user may
# replace), the MinGW runtime, the windows platform and style plugins, Qt's Chinese texts and
# every licence.
set(qt_prefix ${QT6_INSTALL_PREFIX})
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        ${PINLOOM_MINGW_RUNTIME} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# A stripped install (CPack's) strips only our own targets: the DLLs copied in above lose their
# symbols here too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll IN LISTS dlls)
      execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# Text files as Windows opens them: CR LF line ends, and .txt for the licences and notices.
function(pinloom_windows_text source destination name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  # A last line without its line end (one of Debian's copyright files has one) gets it too.
  if(NOT text MATCHES "\r\n$")
    string(APPEND text "\r\n")
  endif()
  set(converted ${PROJECT_BINARY_DIR}/packaging/text/${destination}/${name})
  file(WRITE ${converted}.new "${text}")
  file(COPY_FILE ${converted}.new ${converted} ONLY_IF_DIFFERENT)
  file(REMOVE ${converted}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${converted} DESTINATION ${destination})
endfunction()

# qt.conf points Qt at the folders beside the program, so QLibraryInfo's TranslationsPath is the
# translations folder here, as /usr/share/qt6/translations is on Linux.
pinloom_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/windows/qt.conf . qt.conf)
find_file(PINLOOM_QTBASE_ZH_CN_QM_HOST qtbase_zh_CN.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${PINLOOM_QTBASE_ZH_CN_QM_HOST} DESTINATION translations)

set(PINLOOM_WINDOWS_LICENCES "" CACHE PATH "Folder of the licence files of the cross-built libraries")
pinloom_windows_text(${PROJECT_SOURCE_DIR}/LICENSE . LICENSE.txt)
pinloom_windows_text(/usr/share/doc/qt6-translations-l10n/copyright licenses
                     qt6-translations-l10n.txt)
pinloom_windows_text(/usr/share/doc/gcc-mingw-w64-base/copyright licenses
                     mingw-w64-gcc-runtime.txt)
pinloom_windows_text(/usr/share/doc/mingw-w64-common/copyright licenses mingw-w64-winpthreads.txt)
if(PINLOOM_WINDOWS_LICENCES)
  file(GLOB licences ${PINLOOM_WINDOWS_LICENCES}/*)
  foreach(licence IN LISTS licences)
    get_filename_component(name ${licence} NAME_WLE)
    pinloom_windows_text(${licence} licenses ${name}.txt)
  endforeach()
endif()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME pinloom)
set(CPACK_PACKAGE_VENDOR "Pinloom developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "initialisation program writer for the S3F9454 microcontroller")
set(CPACK_PACKAGE_FILE_NAME pinloom-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pinloom)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pinloom)
set(CPACK_PACKAGE_EXECUTABLES pinloom Pinloom)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/packaging/text/./LICENSE.txt)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Debian's makensis builds 32-bit installers unless told otherwise; this one is 64-bit and
# installs into the 64-bit Program Files for every user.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Pinloom)
set(CPACK_NSIS_DISPLAY_NAME Pinloom)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME pinloom.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/pinloom.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/pinloom.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_URL_INFO_ABOUT https://example.org/pinloom)
set(CPACK_NSIS_CONTACT pinloom@example.org)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The installer keeps its folder under the vendor's key, which the uninstaller leaves behind: both
# go, unless something else lives under the vendor's key. (Escaped twice: CPack writes the value
# into a CMake file of its own as it stands.)
set(vendor_key "Software\\\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX '${vendor_key}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
DeleteRegKey /ifempty SHCTX '${vendor_key}'")
include(CPack)
