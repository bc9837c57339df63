# The browser build (emscripten): the same game sources as the desktop, with
# the web backends in place of the desktop's modules, over libraries that
# scripts/web/build-libs.sh built from their sources. Makes houndline.html
# (the page, its .js, .wasm and packed .data) and houndline-node.js (the
# command-line game under Node). Included by the top CMakeLists.txt.
if(NOT HOUNDLINE_WEB_LIBS OR NOT EXISTS ${HOUNDLINE_WEB_LIBS})
  message(FATAL_ERROR "the web build needs -DHOUNDLINE_WEB_LIBS=FILE from scripts/web/build-libs.sh (make web does both)")
endif()
include(${HOUNDLINE_WEB_LIBS})
if(NOT HOUNDLINE_NATIVE_BUILD)
  message(FATAL_ERROR "the web build needs -DHOUNDLINE_NATIVE_BUILD=DIR: the desktop build whose baked navigation meshes and promotion catalogue it ships")
endif()

# Threads are wasm threads over shared memory; exceptions are the engine's
# own wasm exceptions; loops may use 128-bit SIMD (exact IEEE lanes, so the
# same results). The compatibility header fills libc++'s gaps. Everything
# is compiled once, for threads; the page links with them and the Node
# build without (see below): the linker takes code compiled for threads
# into a program without shared memory, where the locks cost nothing.
set(WEB_FLAGS -O3 -fwasm-exceptions -msimd128 ${HOUNDLINE_WEB_EXTRA_FLAGS})
add_compile_options(${WEB_FLAGS} -pthread -Wall -Wextra -Wno-missing-field-initializers
  "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/compat/WebCompat.h")
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_link_options(${WEB_FLAGS})


# The libraries, as imported archives.
function(web_library target)
  cmake_parse_arguments(L "" "" "ARCHIVES;INCLUDES;DEPS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${L_ARCHIVES};${L_DEPS};${L_LINK}")
endfunction()
web_library(web::json INCLUDES ${WEB_JSON_INCLUDE})
web_library(web::cli11 INCLUDES ${WEB_CLI11_INCLUDE})
web_library(web::glm INCLUDES ${WEB_GLM_INCLUDE})
web_library(web::zlib ARCHIVES ${WEB_ZLIB}/lib/libz.a INCLUDES ${WEB_ZLIB}/include)
web_library(web::png ARCHIVES ${WEB_PNG}/lib/libpng16.a INCLUDES ${WEB_PNG}/include DEPS web::zlib)
web_library(web::freetype ARCHIVES ${WEB_FREETYPE}/lib/libfreetype.a INCLUDES ${WEB_FREETYPE}/include/freetype2)
web_library(web::sdl2 ARCHIVES ${WEB_SDL2}/lib/libSDL2.a INCLUDES "${WEB_SDL2}/include;${WEB_SDL2}/include/SDL2")
web_library(web::sdl2_ttf ARCHIVES ${WEB_SDL2_TTF}/lib/libSDL2_ttf.a INCLUDES "${WEB_SDL2_TTF}/include;${WEB_SDL2_TTF}/include/SDL2"
  DEPS web::freetype web::sdl2)
web_library(web::sdl2_image ARCHIVES ${WEB_SDL2_IMAGE}/lib/libSDL2_image.a
  INCLUDES "${WEB_SDL2_IMAGE}/include;${WEB_SDL2_IMAGE}/include/SDL2" DEPS web::png web::sdl2)
web_library(web::sdl2_mixer ARCHIVES ${WEB_SDL2_MIXER}/lib/libSDL2_mixer.a
  INCLUDES "${WEB_SDL2_MIXER}/include;${WEB_SDL2_MIXER}/include/SDL2" DEPS web::sdl2)
web_library(web::bullet ARCHIVES ${WEB_BULLET}/lib/libBulletDynamics.a ${WEB_BULLET}/lib/libBulletCollision.a
  ${WEB_BULLET}/lib/libLinearMath.a INCLUDES ${WEB_BULLET}/include)
web_library(web::sqlite ARCHIVES ${WEB_SQLITE}/lib/libsqlite3.a INCLUDES ${WEB_SQLITE}/include)
web_library(web::re2 ARCHIVES ${WEB_RE2}/lib/libre2.a INCLUDES ${WEB_RE2}/include)
web_library(web::libav ARCHIVES ${WEB_LIBAV}/lib/libavformat.a ${WEB_LIBAV}/lib/libavcodec.a ${WEB_LIBAV}/lib/libswscale.a
  ${WEB_LIBAV}/lib/libavutil.a INCLUDES ${WEB_LIBAV}/include)
web_library(web::recast ARCHIVES ${WEB_RECAST}/lib/libDetour.a ${WEB_RECAST}/lib/libRecast.a INCLUDES ${WEB_RECAST}/include)

# Where the game finds its files. The Node build reads the machine's own
# files (the same paths as the desktop build); the page finds the same
# paths in its packed data.
set(WEB_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(WEB_NAVMESH_DIR ${HOUNDLINE_NATIVE_BUILD}/navmesh)
set(WEB_PROMO_DIR ${HOUNDLINE_NATIVE_BUILD}/promo-catalogue)
set(WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)

# platform: everything but the desktop's module backends and their loader;
# the web backends (*Web.cpp) take their place. Each executable links its
# own video and thread backends.
file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX
  "/platform/(desktop/SystemLinkOpener|render/GlDriverName|render/DriverCodeResidency|core/NetworkRouteDesktop|storage/StorageSyncDesktop|core/BackendModule|core/WorkerThreads(NoneWeb)?|net/HttpTransferCurl|net/HttpTransferCurlModule|video/Video(Libav|LibavModule|LibavWeb|Web)|notify/NotificationDisplayLibnotify|notify/NotificationDisplayLibnotifyModule|image/RenderImageCodecModule)\\.cpp$")
add_library(hl_platform STATIC ${WEB_PLATFORM_SOURCES})
target_include_directories(hl_platform PUBLIC ${CMAKE_SOURCE_DIR})
houndline_precompile(hl_platform)
target_link_libraries(hl_platform PUBLIC web::json web::glm
  PRIVATE web::sqlite web::sdl2_ttf web::sdl2_image web::sdl2_mixer web::sdl2 web::bullet web::recast web::re2)
target_compile_definitions(hl_platform PRIVATE HOUNDLINE_NAVMESH_DIR="${WEB_NAVMESH_DIR}"
  HOUNDLINE_ASSETS_DIR="${WEB_ASSETS_DIR}")

set(WEB_GAME_DIRS state analytics sound loading ads rewards promo notify startup menu mission samples scenes)
set(WEB_GAME_SOURCES "")
foreach(dir ${WEB_GAME_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND WEB_GAME_SOURCES ${found})
endforeach()
add_library(hl_game STATIC ${WEB_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/app/GameSetup.cpp
  ${CMAKE_SOURCE_DIR}/app/MissionAutopilot.cpp ${CMAKE_SOURCE_DIR}/app/NotificationsCommand.cpp
  ${CMAKE_SOURCE_DIR}/app/PageAutopilot.cpp ${CMAKE_SOURCE_DIR}/app/PageReadouts.cpp)
target_include_directories(hl_game PUBLIC ${CMAKE_SOURCE_DIR})
houndline_precompile(hl_game)
target_link_libraries(hl_game PUBLIC hl_platform)
target_compile_definitions(hl_game PRIVATE HOUNDLINE_ASSETS_DIR="${WEB_ASSETS_DIR}"
  HOUNDLINE_PROMO_CATALOGUE_DIR="${WEB_PROMO_DIR}")

file(GLOB PLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/Play*.cpp)
# Both link the toolchain's landing-pad glue rebuilt to agree with its
# compiler, ahead of its libunwind (see scripts/web/build-libs.sh): without
# it a threaded build's catch clauses never match.
set(WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lGL -lEGL)

# The command-line game under Node: the machine's files as they are, on one
# thread. A threaded build ran main on a worker, and every file call of
# the game (about 2,000 a run: the stores' SQLite reads, writes and syncs,
# the log, the assets) crossed to the runtime's thread and waited for it,
# and each worker was a Node start-up of its own; without threads the
# calls are direct, and the platform's workers do their jobs on the main
# thread where a headless world waits for them (WorkerThreads.h). An
# http(s) download, which a thread waited for, is fetched by a helper Node
# thread that the game waits for (HttpTransferWeb.cpp).
# Video: the desktop's libav backend, linked in, so its clips play frame for
# frame as on the desktop.
add_executable(houndline-node ${CMAKE_SOURCE_DIR}/app/houndline.cpp ${PLAY_SOURCES}
  ${CMAKE_SOURCE_DIR}/platform/video/VideoLibav.cpp ${CMAKE_SOURCE_DIR}/platform/video/VideoLibavWeb.cpp
  ${CMAKE_SOURCE_DIR}/platform/core/WorkerThreadsNoneWeb.cpp)
target_link_libraries(houndline-node PRIVATE hl_game web::cli11 web::libav ${WEB_UNWIND_OBJECT})
set(WEB_NODE_FLAGS ${CMAKE_SOURCE_DIR}/platform/web/node-v8-flags.js)
target_link_options(houndline-node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sEXIT_RUNTIME=1
  --pre-js ${WEB_NODE_FLAGS})
set_target_properties(houndline-node PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_NODE_FLAGS})

# The page: video on the browser's own decoder, which does not play the
# clips' MPEG-4 part 2. The page's data holds H.264 copies in their place,
# at the originals' paths (scripts/web/make-page-clips.py made them below
# HOUNDLINE_PAGE_CLIPS); the Node build above keeps the originals.
if(NOT HOUNDLINE_PAGE_CLIPS OR NOT IS_DIRECTORY ${HOUNDLINE_PAGE_CLIPS})
  message(FATAL_ERROR "the page needs -DHOUNDLINE_PAGE_CLIPS=DIR from scripts/web/make-page-clips.py (make web does both)")
endif()
set(WEB_PAGE_CLIP_OPTIONS "")
set(WEB_PAGE_CLIPS "")
foreach(mount "assets=${WEB_ASSETS_DIR}" "promo-catalogue=${WEB_PROMO_DIR}")
  string(REGEX MATCH "^[^=]*" name ${mount})
  string(REGEX REPLACE "^[^=]*=" "" dir ${mount})
  file(GLOB_RECURSE copies CONFIGURE_DEPENDS ${HOUNDLINE_PAGE_CLIPS}/${name}/*.mp4)
  list(APPEND WEB_PAGE_CLIP_OPTIONS "SHELL:--exclude-file ${dir}/*.mp4")
  foreach(copy ${copies})
    file(RELATIVE_PATH rel ${HOUNDLINE_PAGE_CLIPS}/${name} ${copy})
    list(APPEND WEB_PAGE_CLIP_OPTIONS "SHELL:--preload-file ${copy}@${dir}/${rel}")
    list(APPEND WEB_PAGE_CLIPS ${copy})
  endforeach()
endforeach()

# SDL's WebAudio output calls two of the toolchain's JavaScript helpers,
# which the linker keeps only when asked (its own SDL port asks). Named in a
# file, since a "$" does not survive the link command's quoting.
set(WEB_AUDIO_HELPERS ${CMAKE_BINARY_DIR}/sdl-audio-helpers.txt)
file(WRITE ${WEB_AUDIO_HELPERS} "$autoResumeAudioContext\n$dynCall\n")
set(WEB_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
add_executable(houndline ${CMAKE_SOURCE_DIR}/app/houndline-web.cpp ${PLAY_SOURCES}
  ${CMAKE_SOURCE_DIR}/platform/video/VideoWeb.cpp ${CMAKE_SOURCE_DIR}/platform/core/WorkerThreads.cpp)
target_link_libraries(houndline PRIVATE hl_game ${WEB_UNWIND_OBJECT})
target_link_options(houndline PRIVATE ${WEB_LINK} -pthread -sENVIRONMENT=web,worker -sPTHREAD_POOL_SIZE=16 -sMINIFY_HTML=0 -lidbfs.js --shell-file ${WEB_SHELL} --pre-js ${CMAKE_SOURCE_DIR}/web/storage.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_AUDIO_HELPERS}"
  "SHELL:--preload-file ${WEB_ASSETS_DIR}@${WEB_ASSETS_DIR}"
  "SHELL:--preload-file ${WEB_NAVMESH_DIR}@${WEB_NAVMESH_DIR}"
  "SHELL:--preload-file ${WEB_PROMO_DIR}@${WEB_PROMO_DIR}"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@${WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${WEB_FONT_DIR}/DejaVuSans-Bold.ttf"
  ${WEB_PAGE_CLIP_OPTIONS})
set_target_properties(houndline PROPERTIES SUFFIX ".html" LINK_DEPENDS "${WEB_SHELL};${WEB_PAGE_CLIPS}")
