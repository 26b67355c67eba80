# The libraries of the browser build, under the same target names the desktop's pkg-config
# and find_package give, so the engine's and the game's CMake files are the same for both.
# SDL2, Bullet and SQLite come from web/build.sh's dependency cache (HIGHWAY_WEB_PREFIX);
# OpenAL and OpenGL ES 3.0 (WebGL 2) are emscripten's own; libsndfile is replaced by
# stb_vorbis (engine/audio/audio_file_reader_web.cpp); glm, nlohmann-json, CLI11 and stb are
# the desktop's header-only packages.
if(NOT HIGHWAY_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs HIGHWAY_WEB_PREFIX (run web/build.sh or ./setup.sh --web)")
endif()

# Header-only packages: their folders alone, never the host's whole include folder.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the web build needs the header package with /usr/include/${dir} (./setup.sh installs it)")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

# web_library(NAME [INCLUDE dirs...] [LINK libraries or options...])
function(web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;LINK")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDE})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LINK})
endfunction()

# web/compat stands in for what emscripten's older libc++ and the missing libepoxy lack.
set(web_compat ${CMAKE_SOURCE_DIR}/web/compat)
set(lib ${HIGHWAY_WEB_PREFIX}/lib)
web_library(PkgConfig::SDL2 INCLUDE ${HIGHWAY_WEB_PREFIX}/include ${HIGHWAY_WEB_PREFIX}/include/SDL2 LINK ${lib}/libSDL2.a)
web_library(PkgConfig::EPOXY INCLUDE ${web_compat})
web_library(PkgConfig::BULLET INCLUDE ${HIGHWAY_WEB_PREFIX}/include/bullet
            LINK ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
web_library(PkgConfig::OPENAL LINK -lopenal)
web_library(PkgConfig::SNDFILE)
web_library(PkgConfig::SQLITE3 INCLUDE ${HIGHWAY_WEB_PREFIX}/include LINK ${lib}/libsqlite3.a)
web_library(PkgConfig::STB INCLUDE ${web_headers} ${web_headers}/stb)
web_library(glm::glm INCLUDE ${web_headers})
web_library(nlohmann_json::nlohmann_json INCLUDE ${web_headers})
web_library(CLI11::CLI11 INCLUDE ${web_headers})
web_library(Threads::Threads)

# Every file sees the compat headers first.
include_directories(BEFORE SYSTEM ${web_compat})
# The compat coroutine header names the experimental ones this compiler still warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
