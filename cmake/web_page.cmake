# The web build's page, included at the end of the top-level CMakeLists.txt
# when EMSCRIPTEN: the module from src/web_main.cpp on every layer (the
# browser's backend is among the runtime layer's), and the page's own files.

# The page: flopyard.js (the loader), flopyard.wasm (the game), flopyard.data
# (the packed fonts, at the paths the text cache reads on the desktop), the
# page's own files, its icons and its service worker (sw.js, which keeps it
# all for play without a network), all in FLOPYARD_WEB_OUT.
set(FLOPYARD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web page is written")
set(FLOPYARD_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
add_executable(flopyard_page_module ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
target_link_libraries(flopyard_page_module PRIVATE flopyard_all)
set_target_properties(flopyard_page_module PROPERTIES OUTPUT_NAME flopyard SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY "${FLOPYARD_WEB_OUT}")
set(font_dir "/usr/share/fonts/truetype/dejavu")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web_library_funcs.txt" CONTENT "$autoResumeAudioContext\n$dynCall\n" @ONLY)
target_link_options(flopyard_page_module PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # The game's kept file in the browser's storage (web_app.cpp).
  -lidbfs.js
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
# The page's own files, copied whenever they change.
set(page_outputs)
foreach(page_file index.html page.js manifest.webmanifest)
  add_custom_command(OUTPUT "${FLOPYARD_WEB_OUT}/${page_file}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${page_file}"
                             "${FLOPYARD_WEB_OUT}/${page_file}"
                     DEPENDS "${CMAKE_SOURCE_DIR}/web/${page_file}")
  list(APPEND page_outputs "${FLOPYARD_WEB_OUT}/${page_file}")
endforeach()
# The icons, drawn by a script of Node's (which emscripten runs on).
find_program(FLOPYARD_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(icons icon.svg icon-192.png icon-512.png)
list(TRANSFORM icons PREPEND "${FLOPYARD_WEB_OUT}/" OUTPUT_VARIABLE icon_outputs)
add_custom_command(OUTPUT ${icon_outputs}
                   COMMAND ${FLOPYARD_NODE} "${CMAKE_SOURCE_DIR}/web/icons.mjs" "${FLOPYARD_WEB_OUT}"
                   DEPENDS "${CMAKE_SOURCE_DIR}/web/icons.mjs")
# The service worker, last: it lists every other file with its hash.
set(worker_files index.html page.js manifest.webmanifest ${icons} flopyard.js flopyard.wasm flopyard.data)
add_custom_command(OUTPUT "${FLOPYARD_WEB_OUT}/sw.js"
                   COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js -DOUT=${FLOPYARD_WEB_OUT}
                           "-DFILES=${worker_files}" -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
                   DEPENDS flopyard_page_module ${page_outputs} ${icon_outputs} "${CMAKE_SOURCE_DIR}/web/sw.js"
                           "${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake"
                   VERBATIM)
# `flopyard_page` is the whole page.
add_custom_target(flopyard_page ALL DEPENDS flopyard_page_module ${page_outputs} ${icon_outputs}
                  "${FLOPYARD_WEB_OUT}/sw.js")
