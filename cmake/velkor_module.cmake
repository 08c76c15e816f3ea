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

# The layers and the folders each one may include: itself and everything it builds on, directly or
# through the headers of what it builds on. Dependencies point one way; a layer missing here sees
# nothing but the engine.
set(VELKOR_LAYER_engine engine)
set(VELKOR_LAYER_core engine core)
set(VELKOR_LAYER_arbiter engine core arbiter)
set(VELKOR_LAYER_services engine core services)
set(VELKOR_LAYER_profile engine core services profile)
set(VELKOR_LAYER_rules engine core arbiter services profile rules)
set(VELKOR_LAYER_match engine core arbiter services profile rules match pilot)
set(VELKOR_LAYER_ai engine core arbiter services profile rules match pilot ai)
set(VELKOR_LAYER_scenes engine core arbiter services profile rules match pilot ai view controls screens tutorial scenes)
set(VELKOR_LAYER_server engine core services server)
# The online rooms' authority: the matches (scenes) behind the server's room interface.
set(VELKOR_LAYER_hosting engine core arbiter services profile rules match pilot ai view controls screens tutorial scenes server)
# The network arbiter reaches the cloud interface.
set(VELKOR_LAYER_arbiter_network engine core arbiter services)
# The match on screen: it reads the room record and never the simulation that writes it.
set(VELKOR_LAYER_view engine core arbiter services profile rules view)
# The person's controls steer their seat through the arbiter and read back the match view.
set(VELKOR_LAYER_controls engine core arbiter services profile rules view controls)
# The screens between matches.
set(VELKOR_LAYER_screens engine core arbiter services profile rules view controls screens)
# The first run's scripted match, on the device that runs it: it steers the simulation and its view.
set(VELKOR_LAYER_tutorial engine core arbiter services profile rules match pilot ai view controls screens tutorial)

# Headers are included from the project root ("engine/scene/game_object.h"), but a layer's library
# is compiled against a root of its own that holds links to only the folders its layer may see, so
# an upward include does not compile. Programs and tests, above every layer, use the real root.
function(velkor_layer_view target layer)
  if(NOT DEFINED VELKOR_LAYER_${layer})
    message(FATAL_ERROR "no layer ${layer} in the layer table")
  endif()
  set(view ${CMAKE_BINARY_DIR}/layer_views/${layer})
  file(MAKE_DIRECTORY ${view})
  # A folder renamed or dropped from the layer would stay visible through its old link.
  file(GLOB links LIST_DIRECTORIES true ${view}/*)
  foreach(link ${links})
    get_filename_component(folder ${link} NAME)
    if(NOT folder IN_LIST VELKOR_LAYER_${layer})
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${VELKOR_LAYER_${layer}})
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# One static library per subsystem folder: velkor_<name>, built from every .cpp below it but for the
# EXCLUDE subfolders, which are libraries of their own. LAYER names the layer when it is not the
# library's own name (the engine's presentation libraries are all of the engine layer).
function(velkor_module name)
  cmake_parse_arguments(M "" "LAYER" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  if(NOT M_LAYER)
    set(M_LAYER ${name})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  add_library(velkor_${name} STATIC ${srcs})
  velkor_layer_view(velkor_${name} ${M_LAYER})
  target_link_libraries(velkor_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  velkor_warnings(velkor_${name})
endfunction()
