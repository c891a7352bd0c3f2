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

# The page: flopyard.js (the loader), flopyard.wasm (the game), flopyard.data
# (the packed fonts, at the paths the text cache reads on the desktop) and the
# page's own files, all in FLOPYARD_WEB_OUT.
set(FLOPYARD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web page is written")
set(FLOPYARD_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/web/*.cpp)
add_executable(flopyard_web ${CMAKE_SOURCE_DIR}/src/web_main.cpp ${web_srcs})
target_link_libraries(flopyard_web PRIVATE flopyard_all)
set_target_properties(flopyard_web PROPERTIES OUTPUT_NAME flopyard SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY "${FLOPYARD_WEB_OUT}")
set(font_dir "/usr/share/fonts/truetype/dejavu")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web_library_funcs.txt" CONTENT "$autoResumeAudioContext\n$dynCall\n" @ONLY)
target_link_options(flopyard_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # What SDL2's browser audio calls from its inline script (in a file: the
  # names begin with a dollar sign, which no shell leaves alone).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.txt"
  "SHELL:--preload-file ${FLOPYARD_WEB_FONTS}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FLOPYARD_WEB_FONTS}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET flopyard_web APPEND PROPERTY LINK_DEPENDS
             "${FLOPYARD_WEB_FONTS}/DejaVuSans.ttf" "${FLOPYARD_WEB_FONTS}/DejaVuSans-Bold.ttf")
# The page's own files, copied whenever they change; `flopyard_page` is the
# whole page.
set(page_outputs)
foreach(page_file index.html page.js)
  add_custom_command(OUTPUT "${FLOPYARD_WEB_OUT}/${page_file}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${page_file}"
                             "${FLOPYARD_WEB_OUT}/${page_file}"
                     DEPENDS "${CMAKE_SOURCE_DIR}/web/${page_file}")
  list(APPEND page_outputs "${FLOPYARD_WEB_OUT}/${page_file}")
endforeach()
add_custom_target(flopyard_page ALL DEPENDS flopyard_web ${page_outputs})
