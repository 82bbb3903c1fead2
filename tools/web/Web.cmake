# The browser build: the same sources and assets, linked by Emscripten into a page. Its
# libraries come from tools/web/build-deps.sh, found through CMAKE_PREFIX_PATH.

# Our include folders go before Emscripten's own bundled headers (an older SDL among them).
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG through its built-in stb_image here, yet its installed config still asks
# for libpng; an empty stand-in target answers that question.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# The same name the desktop build gets from pkg-config, so the rest of the build is shared.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_mixer::SDL2_mixer-static
                      SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2::SDL2-static)

# Emscripten's C++ library predates <coroutine>; tools/web/include supplies it.
set(NP_WEB_COMPILE_OPTIONS -fexceptions -Wno-deprecated-experimental-coroutine
    -I${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(${NP_WEB_COMPILE_OPTIONS})
# Without a page there is no animation frame to wait for, nor a document to listen to.
if(NP_WEB_NODE)
  add_compile_definitions(NP_WEB_NODE)
endif()

# Makes `target` the page: index.html with its .js, .wasm and .data (the assets folder).
function(np_web_page target)
  set(web ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  # The assets are packed at link time, so a changed sound or level must relink the page.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  # The music is most of the assets' bytes and the first picture needs none of it: it stays
  # out of index.data and lies beside the page at its own path (assets/audio/...), which the
  # page fetches after its first frame (pre.js, told the files by late-files.js).
  set(late_pattern "music_*.wav")
  file(GLOB late_files RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/audio/${late_pattern})
  list(TRANSFORM late_files REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE quoted)
  list(JOIN quoted ", " listed)
  set(late_js ${CMAKE_CURRENT_BINARY_DIR}/late-files.js)
  file(CONFIGURE OUTPUT ${late_js} CONTENT "Module.lateFiles = [@listed@];\n" @ONLY)
  foreach(late ${late_files})
    get_filename_component(late_folder ${CMAKE_CURRENT_BINARY_DIR}/${late} DIRECTORY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${late_folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${late}
              ${CMAKE_CURRENT_BINARY_DIR}/${late})
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                        LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${web}/sw-register.js;${web}/portrait.js;${web}/library.js;${late_js};${assets}")
  target_link_options(${target} PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web -sMINIFY_HTML=0 -sEXPORTED_RUNTIME_METHODS=ccall,FS
    --js-library ${web}/library.js
    -sMAX_WEBGL_VERSION=2
    # The online service's requests (platform/net/HttpClient).
    -sFETCH=1
    --shell-file ${web}/shell.html
    # SHELL: keeps each --pre-js with its file (CMake merges repeated options otherwise).
    "SHELL:--pre-js ${web}/pre.js" "SHELL:--pre-js ${web}/sw-register.js"
    "SHELL:--pre-js ${web}/portrait.js" "SHELL:--pre-js ${late_js}"
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets --exclude-file *.md
    "SHELL:--exclude-file *${late_pattern}")
endfunction()

# Makes `target` a headless program for Node.js: the same code as the page, reading and writing
# the disk directly (NODERAWFS), its arguments and environment those of the node process.
function(np_node_program target)
  set(web ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set_target_properties(${target} PROPERTIES SUFFIX .js LINK_DEPENDS "${web}/node-env.js")
  target_link_options(${target} PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    # One file: Node.js 18 and later have a fetch() that this runtime would try on a file path.
    -sSINGLE_FILE=1
    --pre-js ${web}/node-env.js)
endfunction()
