#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from their Debian source
# packages (and Recast/Detour from the kept upstream archive), once per
# library version and flag set, into $CACHE/lib/NAME-VERSION-FLAGS/. Writes
# $OUT (a CMake script) that names each library's include folder and archive
# for the game's web configure. Only the parts the game calls are built:
# Bullet's collision and dynamics, SDL2 without the subsystems a page has
# no use for, SDL2_image with PNG only, SDL2_mixer with WAV only, and for
# the Node build alone a libav that reads and writes the game's clips. Two
# toolchain faults are mended here, where the libraries are made: SQLite's
# wal-index mapping and the landing-pad glue (see each).
# Usage: build-libs.sh CACHE OUT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=$1
out=$2
jobs=${JOBS:-$(nproc)}
mkdir -p "$cache/lib"

# Every library shares the game's code generation: threads (shared memory),
# the engine's native wasm exceptions for C++, full optimisation.
CFLAGS_WEB="-O3 -pthread"
CXXFLAGS_WEB="-O3 -pthread -fwasm-exceptions"
flags_id=$(printf '%s|%s|%s' "$CFLAGS_WEB" "$CXXFLAGS_WEB" "$(emcc -dumpversion)" | sha256sum | cut -c1-8)

"$here/fetch-sources.sh" "$cache" libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype libpng1.6 zlib bullet \
  sqlite3 nlohmann-json3 cli11 glm re2 ffmpeg

src_of() { compgen -G "$cache/src/$1-*/.fetched" | head -1 | xargs dirname; }
version_of() { local d; d=$(basename "$(src_of "$1")"); echo "${d#"$1"-}"; }
prefix_of() { echo "$cache/lib/$1-$(version_of "$1")-$flags_id"; }

# Compiles the given sources in parallel into PREFIX/lib/libNAME.a.
# compile_archive PREFIX NAME COMPILER "FLAGS" SOURCE...
compile_archive() {
  local prefix=$1 name=$2 cc=$3 flags=$4; shift 4
  local obj=$prefix/obj
  mkdir -p "$obj" "$prefix/lib"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(echo "$2" | sha1sum | cut -c1-12)-$(basename "$2").o"; '"$cc"' '"$flags"' -c "$2" -o "$o"' _ "$obj" {}
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
  rm -rf "$obj"
}

# Runs a command with its output in a log that is shown only when it fails.
quiet() {
  local log; log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then tail -40 "$log" >&2; rm -f "$log"; echo "build-libs: failed: $*" >&2; return 1; fi
  rm -f "$log"
}

# Runs a build step once per prefix: skipped when its stamp is there. Each
# says how long it took (libav, built alongside, from the start).
built() { [ -e "$1/.built" ]; }
mark=$SECONDS
done_with() { touch "$1/.built"; echo "build-libs: $(basename "$1") ($((SECONDS - mark)) s)"; mark=$SECONDS; }

# Header-only libraries: their include folders are used in place.
json_inc=$(src_of nlohmann-json3)/single_include
cli11_inc=$(src_of cli11)/include
glm_inc=$(src_of glm)

# libav for the command-line game under Node only (the page plays video on
# the browser's own decoder): the parts the game's clips need, the MP4
# (mov) demuxer and muxer, the MPEG-4 part 2 decoder and encoder, and the
# converter, single-threaded and in plain C (no assembly), as one flag set.
# Its configure runs a compiler process per check, minutes that leave the
# cores mostly idle, so it builds beside the other libraries.
av=$(prefix_of ffmpeg)
build_libav() {
  s=$(src_of ffmpeg); rm -rf "$av" "$av.build"; mkdir -p "$av.build"
  (cd "$av.build" && quiet "$s/configure" --prefix="$av" --target-os=none --arch=x86_32 --enable-cross-compile \
    --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm --extra-cflags="$CFLAGS_WEB" \
    --disable-asm --disable-inline-asm --disable-x86asm --disable-stripping --disable-programs --disable-doc \
    --disable-debug --disable-runtime-cpudetect --disable-autodetect --disable-everything --disable-pthreads \
    --disable-w32threads --disable-os2threads --disable-network --disable-avdevice --disable-avfilter \
    --disable-swresample --disable-postproc --enable-protocol=file --enable-demuxer=mov --enable-muxer=mp4 \
    --enable-decoder=mpeg4 --enable-encoder=mpeg4)
  quiet make -C "$av.build" -j "$jobs" install
  rm -rf "$av.build" "$av/share"
  done_with "$av"
}
av_job=
if ! built "$av"; then
  build_libav &
  av_job=$!
fi

# zlib
zlib=$(prefix_of zlib)
if ! built "$zlib"; then
  s=$(src_of zlib); rm -rf "$zlib"; mkdir -p "$zlib/include"
  compile_archive "$zlib" z emcc "$CFLAGS_WEB -DHAVE_UNISTD_H -DHAVE_STDARG_H" $(ls "$s"/*.c | grep -v example)
  cp "$s/zlib.h" "$s/zconf.h" "$zlib/include/"
  done_with "$zlib"
fi

# libpng
png=$(prefix_of libpng1.6)
if ! built "$png"; then
  s=$(src_of libpng1.6); rm -rf "$png"; mkdir -p "$png/include"
  cp "$s/scripts/pnglibconf.h.prebuilt" "$png/include/pnglibconf.h"
  cp "$s/png.h" "$s/pngconf.h" "$png/include/"
  srcs=(); for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio \
    pngwrite pngwtran pngwutil; do srcs+=("$s/$f.c"); done
  compile_archive "$png" png16 emcc "$CFLAGS_WEB -DPNG_ARM_NEON_OPT=0 -I$png/include -I$zlib/include" "${srcs[@]}"
  done_with "$png"
fi

# FreeType: its default module set over our zlib; no other
# compression or shaping libraries.
ft=$(prefix_of freetype)
if ! built "$ft"; then
  s=$(src_of freetype); rm -rf "$ft" "$ft.build"
  quiet emcmake cmake -S "$s" -B "$ft.build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$ft" \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB -include unistd.h -include fcntl.h" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON 
  quiet cmake --build "$ft.build" -j "$jobs" 
  quiet cmake --install "$ft.build" 
  rm -rf "$ft.build"
  done_with "$ft"
fi

# SDL2: the browser's video (WebGL through its EGL path), audio, events,
# timers and threads, from SDL's own emscripten configuration
# (SDL_config_emscripten.h), compiled directly: SDL's CMake configure would
# spend minutes on checks whose answers that header already holds.
sdl=$(prefix_of libsdl2)
if ! built "$sdl"; then
  s=$(src_of libsdl2); rm -rf "$sdl"; mkdir -p "$sdl/include/SDL2"
  srcs=()
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten \
    haptic haptic/dummy joystick joystick/emscripten joystick/virtual loadso/dlopen locale locale/emscripten misc \
    misc/emscripten power power/emscripten render render/opengles2 render/software sensor sensor/dummy stdlib libm \
    thread thread/pthread timer timer/unix video video/emscripten video/yuv2rgb video/dummy video/offscreen; do
    srcs+=("$s/src/$d"/*.c)
  done
  compile_archive "$sdl" SDL2 emcc "$CFLAGS_WEB -I$s/include -Wno-deprecated-declarations" "${srcs[@]}"
  cp "$s"/include/*.h "$sdl/include/SDL2/"
  done_with "$sdl"
fi
sdl_inc="$sdl/include/SDL2"

# SDL2_ttf over FreeType, without HarfBuzz.
ttf=$(prefix_of libsdl2-ttf)
if ! built "$ttf"; then
  s=$(src_of libsdl2-ttf); rm -rf "$ttf"; mkdir -p "$ttf/include/SDL2"
  compile_archive "$ttf" SDL2_ttf emcc "$CFLAGS_WEB -DTTF_USE_HARFBUZZ=0 -I$sdl_inc -I$ft/include/freetype2" \
    "$s/SDL_ttf.c"
  cp "$s/SDL_ttf.h" "$ttf/include/SDL2/"
  done_with "$ttf"
fi

# SDL2_image: PNG only, through libpng.
img=$(prefix_of libsdl2-image)
if ! built "$img"; then
  s=$(src_of libsdl2-image); rm -rf "$img"; mkdir -p "$img/include/SDL2"
  compile_archive "$img" SDL2_image emcc "$CFLAGS_WEB -DLOAD_PNG -DSDL_IMAGE_USE_COMMON_BACKEND -I$sdl_inc -I$png/include -I$zlib/include" \
    $(ls "$s"/IMG*.c | grep -v IMG_WIC)
  cp "$s/SDL_image.h" "$img/include/SDL2/"
  done_with "$img"
fi

# SDL2_mixer: the game plays WAV chunks it renders itself.
mix=$(prefix_of libsdl2-mixer)
if ! built "$mix"; then
  s=$(src_of libsdl2-mixer); rm -rf "$mix"; mkdir -p "$mix/include/SDL2"
  compile_archive "$mix" SDL2_mixer emcc "$CFLAGS_WEB -DMUSIC_WAV -I$sdl_inc -I$s/include -I$s/src -I$s/src/codecs" \
    "$s"/src/*.c "$s"/src/codecs/load_aiff.c "$s"/src/codecs/load_voc.c "$s"/src/codecs/music_wav.c \
    "$s"/src/codecs/mp3utils.c
  cp "$s/include/SDL_mixer.h" "$mix/include/SDL2/"
  done_with "$mix"
fi

# Bullet: single precision, as the desktop's library; LinearMath,
# BulletCollision and BulletDynamics only.
bullet=$(prefix_of bullet)
if ! built "$bullet"; then
  s=$(src_of bullet); rm -rf "$bullet"; mkdir -p "$bullet/include"
  for part in LinearMath BulletCollision BulletDynamics; do
    mapfile -t files < <(find "$s/src/$part" -name '*.cpp' | sort)
    compile_archive "$bullet" "$part" em++ "$CXXFLAGS_WEB -I$s/src" "${files[@]}"
  done
  (cd "$s/src" && find . -name '*.h' -exec cp --parents -t "$bullet/include/" {} +)
  done_with "$bullet"
fi

# SQLite: the amalgamation is generated from the source tree on the host
# (a C compiler and tclsh), then compiled for the browser, with a start-up
# hook that sets its VFS's page size for emscripten's mmap (see the file).
sqlite_init=$here/sqlite-web-init.c
sqlite=$(prefix_of sqlite3)-$(sha256sum "$sqlite_init" | cut -c1-8)
if ! built "$sqlite"; then
  s=$(src_of sqlite3); rm -rf "$sqlite" "$sqlite.gen"; mkdir -p "$sqlite/include" "$sqlite.gen"
  (cd "$sqlite.gen" && "$s/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  compile_archive "$sqlite" sqlite3 emcc "$CFLAGS_WEB -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_EXTRA_INIT=houndline_sqlite_init -I$sqlite.gen" \
    "$sqlite.gen/sqlite3.c" "$sqlite_init"
  cp "$sqlite.gen/sqlite3.h" "$sqlite.gen/sqlite3ext.h" "$sqlite/include/"
  rm -rf "$sqlite.gen"
  done_with "$sqlite"
fi

# The toolchain's own landing-pad glue (libunwind's Unwind-wasm.c), with its
# context as a plain global. emscripten 3.1.6's libunwind keeps that context
# thread-local under -pthread, but its clang 14 writes it from every landing
# pad as a plain global, so no catch clause but catch (...) ever matches in a
# threaded build. Linked ahead of libunwind, this copy agrees with the
# compiler. (The context lives for the few instructions between a landing
# pad and its personality call; threads that unwind at the same instant
# share it, as every build of this compiler without threads does.)
unwind=$cache/lib/unwind-wasm-$flags_id
if ! built "$unwind"; then
  u=$(em-config EMSCRIPTEN_ROOT)/system/lib/libunwind
  rm -rf "$unwind"; mkdir -p "$unwind/lib"
  emcc $CXXFLAGS_WEB -D__USING_WASM_EXCEPTIONS__ -D_LIBUNWIND_DISABLE_VISIBILITY_ANNOTATIONS -DNDEBUG \
    -D_Thread_local= -I"$u/include" -c "$u/src/Unwind-wasm.c" -o "$unwind/lib/unwind-wasm.o"
  done_with "$unwind"
fi

# RE2 (this version stands alone, without Abseil).
re2=$(prefix_of re2)
if ! built "$re2"; then
  s=$(src_of re2); rm -rf "$re2"; mkdir -p "$re2/include/re2" "$re2/gen"
  # Its tables, as Debian makes them: from the Perl classes and the
  # Unicode data files.
  perl "$s/re2/make_perl_groups.pl" > "$re2/gen/perl_groups.cc"
  (cd "$s/re2" && python3 make_unicode_casefold.py) > "$re2/gen/unicode_casefold.cc"
  (cd "$s/re2" && python3 make_unicode_groups.py) > "$re2/gen/unicode_groups.cc"
  compile_archive "$re2" re2 em++ "$CXXFLAGS_WEB -std=c++17 -I$s" "$s"/re2/*.cc "$re2"/gen/*.cc "$s"/util/rune.cc \
    "$s"/util/strutil.cc
  rm -rf "$re2/gen"
  cp "$s"/re2/*.h "$re2/include/re2/"
  done_with "$re2"
fi

# Recast/Detour: the exact upstream commit the desktop's library is built
# from, checked against the sum kept beside it.
recast_commit=e75adf86f91eb3082220085e42dda62679f9a3ea
recast_sum=6fe1453af6d21cd1b0a364282b910a81465b09899449c3aa3495e775fbbb21fe
recast=$cache/lib/recastnavigation-${recast_commit:0:7}-$flags_id
if ! built "$recast"; then
  # shared/third_party sits beside the checkout; a worktree may be nested
  # deeper, so the folders above are looked at too.
  tarball=""
  d=$root
  while [ "$d" != "/" ]; do
    d=$(dirname "$d")
    f=$d/shared/third_party/recastnavigation-${recast_commit:0:7}.tar.gz
    if [ -f "$f" ]; then tarball=$f; break; fi
  done
  rm -rf "$recast" "$recast.src"; mkdir -p "$recast/include" "$recast.src"
  if [ -n "$tarball" ]; then
    echo "$recast_sum  $tarball" | sha256sum -c --quiet - || { echo "build-libs: $tarball fails its sha256" >&2; exit 1; }
    tar -xzf "$tarball" -C "$recast.src" --strip-components=1
  else
    git -C "$recast.src" init -q
    git -C "$recast.src" fetch -q --depth 1 https://github.com/recastnavigation/recastnavigation "$recast_commit"
    git -C "$recast.src" checkout -q FETCH_HEAD
  fi
  compile_archive "$recast" Recast em++ "$CXXFLAGS_WEB -I$recast.src/Recast/Include" "$recast.src"/Recast/Source/*.cpp
  compile_archive "$recast" Detour em++ "$CXXFLAGS_WEB -I$recast.src/Detour/Include" "$recast.src"/Detour/Source/*.cpp
  cp "$recast.src"/Recast/Include/*.h "$recast.src"/Detour/Include/*.h "$recast/include/"
  rm -rf "$recast.src"
  done_with "$recast"
fi

if [ -n "$av_job" ] && ! wait "$av_job"; then echo "build-libs: libav failed" >&2; exit 1; fi

cat > "$out.new" <<CMAKE
# Written by scripts/web/build-libs.sh: the web build's libraries.
set(WEB_JSON_INCLUDE "$json_inc")
set(WEB_CLI11_INCLUDE "$cli11_inc")
set(WEB_GLM_INCLUDE "$glm_inc")
set(WEB_ZLIB "$zlib")
set(WEB_PNG "$png")
set(WEB_FREETYPE "$ft")
set(WEB_SDL2 "$sdl")
set(WEB_SDL2_TTF "$ttf")
set(WEB_SDL2_IMAGE "$img")
set(WEB_SDL2_MIXER "$mix")
set(WEB_BULLET "$bullet")
set(WEB_SQLITE "$sqlite")
set(WEB_RE2 "$re2")
set(WEB_RECAST "$recast")
set(WEB_LIBAV "$av")
set(WEB_UNWIND_OBJECT "$unwind/lib/unwind-wasm.o")
CMAKE
if cmp -s "$out.new" "$out"; then rm "$out.new"; else mv "$out.new" "$out"; fi
