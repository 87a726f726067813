# Cross build for WebAssembly with Debian's emscripten (scripts/wasm.sh). Every work-around that
# Debian's emscripten 3.1.6 needs with Node 18 or 20 is here or in that script.
#
# Node's own fetch() makes emscripten's loader fetch the .wasm by URL, which fails for a file
# path (and gave libjpeg-turbo's configure checks nonsense such as SIZEOF_SIZE_T=9).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian puts node's modules (emscripten's acorn among them) where node does not look by itself;
# emcc's optimising link steps run node scripts that need it.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(ENV{NODE_PATH} /usr/share/nodejs)

# Qt's CMake files ask $EMSDK which emscripten this is (scripts/wasm.sh makes a stand-in for
# Debian's): kept in the cache, so that a later re-run of CMake finds it without the variable.
set(PINLOOM_EMSDK "$ENV{EMSDK}" CACHE PATH "An EMSDK folder standing in for Debian's emscripten")
if(PINLOOM_EMSDK)
  set(ENV{EMSDK} "${PINLOOM_EMSDK}")
endif()

# The error path throws and catches; emscripten compiles exceptions out unless asked. Qt's
# targets link with DISABLE_EXCEPTION_CATCHING=1 among their options; the standard libraries
# come last on the link line, and emcc takes the last setting.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT -sDISABLE_EXCEPTION_CATCHING=0)
