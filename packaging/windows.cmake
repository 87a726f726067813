# The Windows installer (NSIS, 64-bit, per user or per machine) and a portable zip of the same
# files: the program with Qt's DLLs beside it (Qt under the LGPL-3, as shared libraries the user may
# replace), the MinGW runtime, the windows platform and style plugins, Qt's Chinese texts and
# every licence.
set(qt_prefix ${QT6_INSTALL_PREFIX})
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        ${PINLOOM_MINGW_RUNTIME} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# Qt 6.7 moved the Vista style into its modern Windows style plugin.
if(TARGET Qt6::QModernWindowsStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
else()
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()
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

# The installer's header and welcome/finish side pictures: the launcher icon on the pages'
# grounds, drawn here like the program's .ico.
find_program(PINLOOM_CONVERT convert REQUIRED)
set(icons ${PROJECT_SOURCE_DIR}/assets/hicolor)
set(PINLOOM_NSIS_HEADER ${CMAKE_CURRENT_BINARY_DIR}/nsis_header.bmp)
set(PINLOOM_NSIS_SIDE ${CMAKE_CURRENT_BINARY_DIR}/nsis_side.bmp)
add_custom_command(
  OUTPUT ${PINLOOM_NSIS_HEADER} ${PINLOOM_NSIS_SIDE}
  COMMAND ${PINLOOM_CONVERT} -size 150x57 xc:white
          ${icons}/48x48/apps/org.example.Pinloom.png -geometry +96+4 -composite
          -type TrueColor BMP3:${PINLOOM_NSIS_HEADER}
  COMMAND ${PINLOOM_CONVERT} -size 164x314 "gradient:#f3f5f8-#cfd8e2"
          ${icons}/128x128/apps/org.example.Pinloom.png -geometry +18+60 -composite
          -type TrueColor BMP3:${PINLOOM_NSIS_SIDE}
  DEPENDS ${icons}/48x48/apps/org.example.Pinloom.png ${icons}/128x128/apps/org.example.Pinloom.png
  VERBATIM)
add_custom_target(pinloom_nsis_pictures ALL DEPENDS ${PINLOOM_NSIS_HEADER} ${PINLOOM_NSIS_SIDE})

# The installer is pinloom.nsi, made by CPack's External generator (windows/nsis.cmake) from the
# same staged files as the zip.
find_program(PINLOOM_MAKENSIS makensis REQUIRED)
set(CPACK_GENERATOR External ZIP)
set(CPACK_PACKAGE_NAME pinloom)
set(CPACK_PACKAGE_VENDOR "Pinloom developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "initialisation program writer for the S3F9454 microcontroller")
set(CPACK_PACKAGE_FILE_NAME pinloom-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/windows/nsis.cmake)
set(CPACK_PINLOOM_MAKENSIS ${PINLOOM_MAKENSIS})
set(CPACK_PINLOOM_NSIS_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/windows/pinloom.nsi)
set(CPACK_PINLOOM_VERSION ${PROJECT_VERSION})
set(CPACK_PINLOOM_ICON ${PROJECT_BINARY_DIR}/app/pinloom.ico)
set(CPACK_PINLOOM_HEADER ${PINLOOM_NSIS_HEADER})
set(CPACK_PINLOOM_SIDE ${PINLOOM_NSIS_SIDE})
include(CPack)
