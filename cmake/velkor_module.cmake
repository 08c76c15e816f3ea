# Compiler warnings shared by every target of the game.
function(velkor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELKOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library per subsystem folder: velkor_<name>, built from every .cpp below it but for the
# EXCLUDE subfolders, which are libraries of their own.
# Headers are included from the project root ("engine/scene/game_object.h").
function(velkor_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  add_library(velkor_${name} STATIC ${srcs})
  target_include_directories(velkor_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velkor_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  velkor_warnings(velkor_${name})
endfunction()
