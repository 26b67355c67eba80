# The page around the game: build-web/app/index.html (web/index.html) loads the executable, which
# is index.js with its wasm and its data file (the assets, preloaded into the page's file
# system); and what the browser build compiles its own way.

# Exceptions. The page's frame loop keeps run()'s locals alive by leaving them on the stack
# when the start-up hands control back to the browser (emscripten_set_main_loop's simulated
# infinite loop): exception catching on that path (a catch, or a destructor run on the way out)
# would tear them down or hand their stack to the next frame. So catching is on only in the
# files that catch what a player or a developer can cause and that never sit on that path (a
# bad option, a bad script line, a bad sheet, a routine's failure); anywhere else a throw stops
# the game with its message.
set(catching_files ${CMAKE_SOURCE_DIR}/app/options.cpp ${CMAKE_SOURCE_DIR}/app/command_line.cpp
    ${CMAKE_SOURCE_DIR}/app/script_parser.cpp
    ${CMAKE_SOURCE_DIR}/game/profile/game_data_get.cpp ${CMAKE_SOURCE_DIR}/engine/core/routine.cpp)
foreach(file IN LISTS catching_files)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "web/page.cmake lists ${file}, which is gone: update the list")
  endif()
endforeach()
set_source_files_properties(${catching_files}
  DIRECTORY ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine
  PROPERTIES COMPILE_OPTIONS "-sDISABLE_EXCEPTION_CATCHING=0")

set(web ${CMAKE_SOURCE_DIR}/web)
set_target_properties(highway PROPERTIES OUTPUT_NAME index SUFFIX .js)
configure_file(${web}/index.html ${CMAKE_BINARY_DIR}/app/index.html COPYONLY)
target_link_options(highway PRIVATE
  "-sDISABLE_EXCEPTION_CATCHING=0"
  "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2"
  "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=134217728"
  "-sENVIRONMENT=web" "-sEXIT_RUNTIME=1"
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,allocateUTF8,UTF8ToString,addRunDependency,removeRunDependency]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  -lidbfs.js -lopenal
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--pre-js ${web}/page.js")
set_property(TARGET highway APPEND PROPERTY LINK_DEPENDS ${web}/page.js)
