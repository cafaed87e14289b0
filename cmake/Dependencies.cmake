# All libraries come from Debian's packages, installed by scripts/setup. Nothing is downloaded at build time.
# The browser build finds its own, built for WebAssembly by scripts/setup-web.
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Bullet CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
find_package(Threads REQUIRED)
if(GP_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(GP_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Bullet's package file exports variables, not targets.
add_library(gp_bullet INTERFACE)
target_include_directories(gp_bullet SYSTEM INTERFACE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
target_link_libraries(gp_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

# Recast/Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(gp_recast INTERFACE)
target_include_directories(gp_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(gp_recast INTERFACE Recast Detour DetourCrowd)

# stb ships headers under stb/ and a library with the implementations.
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(gp_stb INTERFACE)
target_include_directories(gp_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(gp_stb INTERFACE ${STB_LIBRARY})
