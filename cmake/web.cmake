# The web build: the game's libraries compiled to WebAssembly against the
# dependencies that scripts/web builds from Debian's source packages into
# FLOPYARD_WEB_DEPS, and the page that plays it. Included by the top-level
# CMakeLists.txt in place of the desktop's package look-ups.

set(FLOPYARD_WEB_DEPS "" CACHE PATH "Install prefix of the web build's dependencies (made by scripts/web)")
if(NOT FLOPYARD_WEB_DEPS OR NOT EXISTS "${FLOPYARD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs its dependencies: run scripts/web (FLOPYARD_WEB_DEPS='${FLOPYARD_WEB_DEPS}')")
endif()
set(deps "${FLOPYARD_WEB_DEPS}")

# Full paths, never -lSDL2: the toolchain maps some -l names onto its own
# downloadable copies, which this build must not use.
function(flopyard_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${deps}/lib/${file}")
endfunction()
flopyard_web_lib(flopyard_web_sdl2 libSDL2.a)
flopyard_web_lib(flopyard_web_ttf libSDL2_ttf.a)
flopyard_web_lib(flopyard_web_mixer libSDL2_mixer.a)
flopyard_web_lib(flopyard_web_freetype libfreetype.a)
flopyard_web_lib(flopyard_web_box2d libbox2d.a)

# The same target names the desktop build gets from its packages.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${deps}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE flopyard_web_ttf flopyard_web_mixer flopyard_web_freetype
                      flopyard_web_sdl2)
add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE "${deps}/include")
target_link_libraries(box2d::box2d INTERFACE flopyard_web_box2d)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${deps}/include/json")

# Exceptions end a failing timed sequence alone: they must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# No file system to write pictures to, and no SDL2_image.
add_compile_definitions(FLOPYARD_NO_IMAGE_FILES)
# This compiler finds the coroutine types under std::experimental and says
# so at every coroutine; sequence.h chose that on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
