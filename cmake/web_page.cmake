# The web build's page, included at the end of the top-level CMakeLists.txt
# when EMSCRIPTEN: the module from src/web_main.cpp on every layer and the
# browser's backend (layer flopyard_web), and the page's own files.

# The page: flopyard.js (the loader), flopyard.wasm (the game), flopyard.data
# (the packed fonts, at the paths the text cache reads on the desktop) and the
# page's own files, all in FLOPYARD_WEB_OUT.
set(FLOPYARD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web page is written")
set(FLOPYARD_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
add_executable(flopyard_page_module ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
target_link_libraries(flopyard_page_module PRIVATE flopyard_web flopyard_all)
set_target_properties(flopyard_page_module PROPERTIES OUTPUT_NAME flopyard SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY "${FLOPYARD_WEB_OUT}")
set(font_dir "/usr/share/fonts/truetype/dejavu")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web_library_funcs.txt" CONTENT "$autoResumeAudioContext\n$dynCall\n" @ONLY)
target_link_options(flopyard_page_module PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # The allocator's break, for the page's memory hook (the game's own
  # exports are marked in web_host.cpp).
  -sEXPORTED_FUNCTIONS=_main,_sbrk
  # What SDL2's browser audio calls from its inline script (in a file: the
  # names begin with a dollar sign, which no shell leaves alone).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.txt"
  "SHELL:--preload-file ${FLOPYARD_WEB_FONTS}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FLOPYARD_WEB_FONTS}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET flopyard_page_module APPEND PROPERTY LINK_DEPENDS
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
add_custom_target(flopyard_page ALL DEPENDS flopyard_page_module ${page_outputs})
