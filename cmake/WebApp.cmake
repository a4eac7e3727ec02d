# Links `whirlwind` as a browser module: whirlwind.js (the loader), whirlwind.wasm and
# whirlwind.data (the font). The page itself is web/index.html, written by hand.
set(web_dir "${CMAKE_SOURCE_DIR}/web")
set(web_library_functions "${CMAKE_BINARY_DIR}/library-functions.json")
file(WRITE "${web_library_functions}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# -O2 for size and speed alike. Emscripten's own libc++ predates <coroutine>: its compiler warns
# about the <experimental/coroutine> that engine/core/Coroutine.h takes instead.
target_compile_options(engine PUBLIC -O2 -Wno-deprecated-experimental-coroutine)
target_link_options(whirlwind PRIVATE
  -O2
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -lidbfs.js
  # SDL's Web Audio backend calls these from its JavaScript (a file: a '$' would not survive the shell).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_functions}"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_whirlwind_text_input_active,_whirlwind_type_text,_whirlwind_press_backspace,_whirlwind_page_hidden"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString"
  --pre-js "${web_dir}/whirlwind.pre.js"
  --preload-file "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
set_target_properties(whirlwind PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web_dir}/whirlwind.pre.js")
