# The browser build's libraries, under the names the native build finds them by. scripts/web
# builds them with emscripten into WHIRLWIND_WEB_PREFIX; GL (WebGL 2) and
# IDBFS come with emscripten itself.
set(WHIRLWIND_WEB_PREFIX "" CACHE PATH "where scripts/web installed the browser build's libraries")
if(NOT WHIRLWIND_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DWHIRLWIND_WEB_PREFIX (scripts/web sets it)")
endif()
set(web_include "${WHIRLWIND_WEB_PREFIX}/include")
set(web_lib "${WHIRLWIND_WEB_PREFIX}/lib")

function(whirlwind_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBRARIES;DEFINITIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}")
endfunction()

whirlwind_web_library(SDL2::SDL2 INCLUDES "${web_include}/SDL2" LIBRARIES "${web_lib}/libSDL2.a")
whirlwind_web_library(fmt::fmt INCLUDES "${web_include}" LIBRARIES "${web_lib}/libfmt.a")
whirlwind_web_library(SQLite::SQLite3 INCLUDES "${web_include}" LIBRARIES "${web_lib}/libsqlite3.a")
# Header-only: glm, nlohmann-json and stb (whose implementations one of our files compiles).
whirlwind_web_library(glm::glm INCLUDES "${web_include}")
whirlwind_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
whirlwind_web_library(PkgConfig::STB INCLUDES "${web_include}")
# WebGL 2 through emscripten's GLES 3 headers; the page runs on one thread.
whirlwind_web_library(PkgConfig::EPOXY)
whirlwind_web_library(Threads::Threads)
# No HTTP client library in the page: the browser build talks to no service directly.
whirlwind_web_library(PkgConfig::HTTPLIB)
# The font is packed into the page's data file (see WebApp.cmake).
set(WHIRLWIND_FONT_DIR "/fonts")
set(RECAST_INCLUDE_DIR "${web_include}")
set(RECAST_LIB "${web_lib}/libRecast.a")
set(DETOUR_LIB "${web_lib}/libDetour.a")
set(DETOUR_CROWD_LIB "${web_lib}/libDetourCrowd.a")
