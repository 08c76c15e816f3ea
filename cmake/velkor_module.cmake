# Compiler warnings shared by every target of the game, and the precompiled headers it builds on.
function(velkor_warnings target)
  velkor_warning_flags(${target})
  if(target MATCHES "^velkor_tests?_")
    target_compile_options(${target} PRIVATE ${VELKOR_TEST_FLAGS})
    velkor_precompiled_headers(${target} pch_tests)
  else()
    velkor_precompiled_headers(${target} pch)
  endif()
endfunction()

function(velkor_warning_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELKOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The tests' own code is never where the time goes when they run, so it is built unoptimised: that
# is a third less compile time for nearly half of the files. What they test is built as shipped.
set(VELKOR_TEST_FLAGS -O0)

# The standard and third-party headers most files include, parsed once per build rather than once
# per file. Only headers that never change with the game go here, so a change to the game never
# rebuilds them.
set(VELKOR_PCH_HEADERS <algorithm> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <string> <string_view> <unordered_map> <utility> <vector> <fmt/format.h> <glm/glm.hpp>
    <nlohmann/json.hpp>)
option(VELKOR_PCH "Precompile the common standard and third-party headers" ON)

# Two sets of precompiled headers, made once by an object library each: one for the game's
# libraries and programs, one (with GoogleTest, unoptimised) for the tests. A header precompiled
# with other flags is refused (-Wpedantic and -O change predefined macros), so each takes the
# flags of the files that use it.
function(velkor_precompiled_headers target pch)
  if(NOT VELKOR_PCH)
    return()
  endif()
  if(NOT TARGET velkor_${pch})
    set(stub ${CMAKE_BINARY_DIR}/velkor_${pch}_stub.cpp)
    file(WRITE ${stub} "// Holds the precompiled headers the game's targets share.\n")
    add_library(velkor_${pch} OBJECT ${stub})
    target_link_libraries(velkor_${pch} PRIVATE nlohmann_json::nlohmann_json fmt::fmt glm::glm)
    velkor_warning_flags(velkor_${pch})
    set(headers ${VELKOR_PCH_HEADERS})
    if(pch STREQUAL "pch_tests")
      target_link_libraries(velkor_${pch} PRIVATE GTest::gtest)
      target_compile_options(velkor_${pch} PRIVATE ${VELKOR_TEST_FLAGS})
      list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(velkor_${pch} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM velkor_${pch})
endfunction()

# The folders a library may include: its own and those of every velkor_ library it builds on,
# directly or through them, so the layers come from each library's DEPS and nothing else.
# Dependencies point one way; a library must be defined after what it builds on.
function(velkor_visible_folders target own_folders)
  set(folders ${own_folders})
  foreach(dep ${ARGN})
    if(NOT dep MATCHES "^velkor_")
      continue()
    endif()
    get_property(defined GLOBAL PROPERTY VELKOR_FOLDERS_${dep} DEFINED)
    if(NOT defined)
      message(FATAL_ERROR "${target} builds on ${dep}, which is not defined before it")
    endif()
    get_property(theirs GLOBAL PROPERTY VELKOR_FOLDERS_${dep})
    list(APPEND folders ${theirs})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  define_property(GLOBAL PROPERTY VELKOR_FOLDERS_${target} BRIEF_DOCS "folders ${target} may include"
                  FULL_DOCS "its own and those of every library it builds on")
  set_property(GLOBAL PROPERTY VELKOR_FOLDERS_${target} ${folders})
endfunction()

# The project's top folder that holds the current source directory.
function(velkor_top_folder out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${rel}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

# Headers are included from the project root ("engine/scene/game_object.h"), but a library is
# compiled against a root of its own that holds links to only the folders it may see, so an upward
# include does not compile. Programs and tests, above every layer, use the real root.
function(velkor_layer_view target)
  get_property(folders GLOBAL PROPERTY VELKOR_FOLDERS_${target})
  set(view ${CMAKE_BINARY_DIR}/layer_views/${target})
  file(MAKE_DIRECTORY ${view})
  # A folder renamed or no longer built on would stay visible through its old link.
  file(GLOB links LIST_DIRECTORIES true ${view}/*)
  foreach(link ${links})
    get_filename_component(folder ${link} NAME)
    if(NOT folder IN_LIST folders)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${folders})
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# One static library per subsystem folder: velkor_<name>, built from every .cpp below it but for the
# EXCLUDE subfolders, which are libraries of their own. FOLDERS names the top folders its sources
# sit in when they are more than the one it is defined in.
function(velkor_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;FOLDERS;DESKTOP_ONLY" ${ARGN})
  velkor_top_folder(top)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  # The browser's build takes x_web.cpp in place of the DESKTOP_ONLY files; the desktop's, the other way.
  if(VELKOR_WEB)
    foreach(file ${M_DESKTOP_ONLY})
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  else()
    list(FILTER srcs EXCLUDE REGEX "_web\\.cpp$")
  endif()
  foreach(folder ${M_FOLDERS})
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  add_library(velkor_${name} STATIC ${srcs})
  velkor_visible_folders(velkor_${name} "${top};${M_FOLDERS}" ${M_DEPS} ${M_PRIVATE_DEPS})
  velkor_layer_view(velkor_${name})
  target_link_libraries(velkor_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  velkor_warnings(velkor_${name})
endfunction()
