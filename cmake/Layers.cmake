# Layers are CMake targets. A target's public include root holds only its own
# folder, reached by the same path the code includes it by
# ("platform/physics3d/Collider.hpp", "player/PlayerHealth.hpp"), so a target
# sees the headers of what it links and nothing else: an include that runs
# the wrong way fails to build.

# vl_include_root(TARGET FOLDER): FOLDER is relative to src/ ("platform/core",
# "player"); the target exports a root in which only that folder stands.
function(vl_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# vl_engine_kind(NAME SOURCES... [LINKS ...] [PRIVATE_LINKS ...]): the engine
# kind in src/platform/NAME as the static library vl_NAME. Without SOURCES
# every .cpp of the folder is built.
function(vl_engine_kind name)
  cmake_parse_arguments(K "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(vl_${name} STATIC ${K_SOURCES})
  vl_include_root(vl_${name} platform/${name})
  target_link_libraries(vl_${name} PUBLIC ${K_LINKS} PRIVATE vl_warnings ${K_PRIVATE_LINKS})
endfunction()

# vl_game_folder(NAME [LINKS ...]): the game folder src/NAME as the static
# library vl_NAME over every .cpp in it. Its registration file
# (NAME/<Folder>Components.cpp) defines the function app calls to register the
# folder's component types.
function(vl_game_folder name)
  cmake_parse_arguments(G "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(vl_${name} STATIC ${sources})
  vl_include_root(vl_${name} ${name})
  target_link_libraries(vl_${name} PUBLIC ${G_LINKS} PRIVATE vl_warnings)
endfunction()
