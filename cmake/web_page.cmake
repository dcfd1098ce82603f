# The page: halvorn.html with its script, the wasm, the threads' worker script and halvorn.data,
# one package of the assets and the fonts, preloaded before main starts.
set(web ${PROJECT_SOURCE_DIR}/web)
set_target_properties(halvorn PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
set(fonts /usr/share/fonts/truetype/dejavu)
set_target_properties(halvorn PROPERTIES SUFFIX .html)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET halvorn APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${web}/library.js
    ${asset_files})
target_link_options(halvorn PRIVATE
    # The loader and the music synthesis run on threads of their own; their workers start with
    # the page, as a thread cannot start while the page's frame runs.
    -sPTHREAD_POOL_SIZE=4
    -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web,worker
    # Its HTML step fails on the shell otherwise.
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--js-library ${web}/library.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    -sEXPORTED_FUNCTIONS=_main,_halvorn_back,_halvorn_background,_halvorn_console,_halvorn_resize
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS)
