# The browser build's libraries, under GP_WEB_DEPS as scripts/setup-web leaves them: SDL2 and Bullet built for
# WebAssembly from their Debian source packages, glm, nlohmann-json and stb linked in from their Debian
# packages. OpenGL ES 3 (WebGL 2) and OpenAL are emscripten's own.
if(NOT GP_WEB_DEPS OR NOT EXISTS "${GP_WEB_DEPS}/prefix/lib/libSDL2.a")
    message(FATAL_ERROR "the browser build needs its libraries: run scripts/setup-web (GP_WEB_DEPS=${GP_WEB_DEPS})")
endif()

add_library(gp_web_headers INTERFACE)
# web/include holds the few headers the browser toolchain lacks or names otherwise (see each).
target_include_directories(gp_web_headers SYSTEM INTERFACE "${GP_WEB_DEPS}/include" "${PROJECT_SOURCE_DIR}/web/include")

add_library(glm::glm ALIAS gp_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS gp_web_headers)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "${GP_WEB_DEPS}/prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${GP_WEB_DEPS}/prefix/include/SDL2")

add_library(gp_bullet INTERFACE)
target_include_directories(gp_bullet SYSTEM INTERFACE "${GP_WEB_DEPS}/bullet-include")
foreach(lib BulletDynamics BulletCollision LinearMath)
    target_link_libraries(gp_bullet INTERFACE "${GP_WEB_DEPS}/bullet-build/src/${lib}/lib${lib}.a")
endforeach()

# libepoxy loads GL entry points on desktop; in the browser the WebGL 2 context is OpenGL ES 3.0 itself, so the
# renderer's <epoxy/gl.h> is a header of ours that includes emscripten's GLES 3 headers.
add_library(gp_web_gl INTERFACE)
target_include_directories(gp_web_gl SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/include")
add_library(PkgConfig::EPOXY ALIAS gp_web_gl)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

# stb's implementations, compiled here (Debian's libstb is a host library).
add_library(gp_stb STATIC "${PROJECT_SOURCE_DIR}/web/stb_impl.c")
target_include_directories(gp_stb SYSTEM PUBLIC "${GP_WEB_DEPS}/include")
