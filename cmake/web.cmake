# The web build's libraries: built for WebAssembly by scripts/web-libs into build/web-libs/prefix
# and linked by path (a -lSDL2 would make the compiler fetch a port of its own). The same target
# names as the desktop's packages, so the rest of the build is the same.
set(HALVORN_WEB_PREFIX ${CMAKE_CURRENT_SOURCE_DIR}/build/web-libs/prefix CACHE PATH
    "Where scripts/web-libs installed the web build's libraries")
if(NOT EXISTS ${HALVORN_WEB_PREFIX}/lib/libSDL2.a)
    message(FATAL_ERROR "No web libraries in ${HALVORN_WEB_PREFIX}: run scripts/web-libs first")
endif()

# Every object shares memory with the worker threads; a throw reaches its catch.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# <coroutine> over the compiler's own coroutine support (see web/compat/coroutine); the compiler
# finds the types it needs there and says they move in its next version, which is no news here.
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${HALVORN_WEB_PREFIX}/include)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${HALVORN_WEB_PREFIX}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${HALVORN_WEB_PREFIX}/lib/libsqlite3.a)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${HALVORN_WEB_PREFIX}/include/SDL2)
foreach(lib SDL2_ttf harfbuzz freetype SDL2_image png16 z SDL2_mixer SDL2)
    target_link_libraries(PkgConfig::SDL2 INTERFACE ${HALVORN_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# Screenshots are written with libpng itself.
add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG INTERFACE ${HALVORN_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::PNG INTERFACE ${HALVORN_WEB_PREFIX}/lib/libpng16.a
    ${HALVORN_WEB_PREFIX}/lib/libz.a)

add_library(Threads::Threads INTERFACE IMPORTED)
