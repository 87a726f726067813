# Windows builds: resources (the icon, version and manifest) need the resource compiler, and a
# cross build runs its test programs under Wine through a wrapper written into the build folder.
enable_language(RC)
# The program sits in the installation's top folder, beside the DLLs it loads.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the program is installed")
if(CMAKE_CROSSCOMPILING)
  set(PINLOOM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # The MinGW runtime DLLs the programs load (libstdc++, libgcc, winpthreads).
  set(PINLOOM_MINGW_RUNTIME)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND PINLOOM_MINGW_RUNTIME ${path})
  endforeach()
  set(PINLOOM_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PINLOOM_WINE_RUN})
  # Qt's DLLs are known once Qt has been found: the wrapper is written at generate time.
  set(PINLOOM_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  list(JOIN PINLOOM_MINGW_RUNTIME "' '" PINLOOM_MINGW_RUNTIME_WORDS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.in @ONLY)
  file(GENERATE OUTPUT ${PINLOOM_WINE_RUN} INPUT ${CMAKE_BINARY_DIR}/wine-run.in
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
endif()
