# Each top folder of the program is a room: one library, pinloom_<folder>, that links only the
# rooms it names, so a call into any other room fails to link. Its own files may include headers
# of those rooms only: the check below fails the build on any other, before the compiler runs.
#
#   pinloom_room(FOLDER [INTERFACE] [USES room...] [QT component...] [SOURCES file...]
#                [PLATFORM_SOURCES stem...])
#
# PLATFORM_SOURCES names files by stem: the first of stem_<platform>.cpp that exists, in the order
# of PINLOOM_PLATFORMS (windows on Windows, wasm then posix in the browser, posix elsewhere).
# QT names the Qt components the room links (Core, Gui, Widgets); a room without it links no Qt.
set_property(GLOBAL PROPERTY PINLOOM_ROOMS "")

function(pinloom_room folder)
  cmake_parse_arguments(PARSE_ARGV 1 room "INTERFACE" "" "USES;QT;SOURCES;PLATFORM_SOURCES")
  set(target pinloom_${folder})
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  set(sources)
  foreach(file IN LISTS room_SOURCES)
    list(APPEND sources ${dir}/${file})
  endforeach()
  foreach(stem IN LISTS room_PLATFORM_SOURCES)
    set(found)
    foreach(platform IN LISTS PINLOOM_PLATFORMS)
      if(NOT found AND EXISTS ${dir}/${stem}_${platform}.cpp)
        set(found ${dir}/${stem}_${platform}.cpp)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${folder}/ has no ${stem}_<platform>.cpp for ${PINLOOM_PLATFORMS}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  set(uses)
  foreach(used IN LISTS room_USES)
    list(APPEND uses pinloom_${used})
  endforeach()
  foreach(component IN LISTS room_QT)
    list(APPEND uses Qt6::${component})
  endforeach()

  if(room_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${uses})
  else()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${uses})
    if(room_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      target_compile_definitions(${target} PUBLIC QT_NO_CONTEXTLESS_CONNECT)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY PINLOOM_ROOMS ${folder})
  set_property(TARGET ${target} PROPERTY PINLOOM_USES ${room_USES})
endfunction()

# After every room is declared: one stamp a room, made from the room's files by check_room.cmake,
# and all of them built before anything else.
function(pinloom_check_rooms)
  get_property(rooms GLOBAL PROPERTY PINLOOM_ROOMS)
  set(stamps)
  foreach(folder IN LISTS rooms)
    get_property(uses TARGET pinloom_${folder} PROPERTY PINLOOM_USES)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h.in)
    set(stamp ${PROJECT_BINARY_DIR}/rooms/${folder}.checked)
    list(JOIN rooms "," all)
    list(JOIN uses "," allowed)
    add_custom_command(OUTPUT ${stamp}
                       COMMAND ${CMAKE_COMMAND} -DROOM=${folder} -DALLOWED=${allowed} -DROOMS=${all}
                               -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
                               -P ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
                       DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
                       COMMENT "Checking what ${folder}/ includes" VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(pinloom_rooms_checked ALL DEPENDS ${stamps})
  foreach(folder IN LISTS rooms)
    get_target_property(type pinloom_${folder} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(pinloom_${folder} pinloom_rooms_checked)
    endif()
  endforeach()
endfunction()
