# Compiler warnings shared by every target of the game.
function(velkor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELKOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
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
set(VELKOR_LAYER_scenes engine core arbiter services profile rules match pilot ai view input ui tutorial scenes)
set(VELKOR_LAYER_server engine core services server)
# The online rooms' authority: the matches (scenes) behind the server's room interface.
set(VELKOR_LAYER_hosting engine core arbiter services profile rules match pilot ai view input ui tutorial scenes server)
# The network arbiter reaches the cloud interface.
set(VELKOR_LAYER_arbiter_network engine core arbiter services)
# The match on screen: it reads the room record and never the simulation that writes it.
set(VELKOR_LAYER_view engine core arbiter services profile rules view)
# The person's controls steer their seat through the arbiter and read back the match view.
set(VELKOR_LAYER_input engine core arbiter services profile rules view input)
# The screens between matches.
set(VELKOR_LAYER_ui engine core arbiter services profile rules view input ui)
# The first run's scripted match, on the device that runs it: it steers the simulation and its view.
set(VELKOR_LAYER_tutorial engine core arbiter services profile rules match pilot ai view input ui tutorial)

# Headers are included from the project root ("engine/scene/game_object.h"), but a layer's library
# is compiled against a root of its own that holds links to only the folders its layer may see, so
# an upward include does not compile. Programs and tests, above every layer, use the real root.
function(velkor_layer_view target layer)
  if(NOT DEFINED VELKOR_LAYER_${layer})
    message(FATAL_ERROR "no layer ${layer} in the layer table")
  endif()
  set(view ${CMAKE_BINARY_DIR}/layer_views/${layer})
  file(MAKE_DIRECTORY ${view})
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
