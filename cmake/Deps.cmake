# How each library of the stack is found on Debian 12. Game code never sees
# these targets directly: only the platform adapters link them.
find_package(PkgConfig REQUIRED)

find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Threads REQUIRED)

# Bullet's own config file is broken; its float build through pkg-config works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(vl_dep_bullet INTERFACE)
target_link_libraries(vl_dep_bullet INTERFACE PkgConfig::BULLET)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(vl_dep_imgui INTERFACE)
target_link_libraries(vl_dep_imgui INTERFACE PkgConfig::IMGUI)
target_include_directories(vl_dep_imgui INTERFACE ${IMGUI_INCLUDEDIR}/backends)

# Recast/Detour ship neither a config file nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(vl_dep_recast INTERFACE)
target_include_directories(vl_dep_recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vl_dep_recast INTERFACE ${DETOUR_LIB} ${RECAST_LIB})

if(VL_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(VL_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
