#!/usr/bin/env bash
# Builds the desktop's libav from Debian's own source package: only what the
# game's clips need, as static archives for the video module to link. The
# game reads MP4 files (MPEG-4 part 2 and H.264 video; a WAV file is at least
# recognised as a container without video) and writes MPEG-4 part 2 clips.
# Debian's shared libav brings every codec library it is built with, tens of
# megabytes of mappings and relocations to a process that plays one clip.
# The sources and each build (one per source version and flag set) are kept
# in CACHE, so a second run copies and a second build dir shares the work.
# The result goes to PREFIX (include/ and lib/).
# Usage: build-libav.sh CACHE PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
prefix=$2
jobs=${JOBS:-$(nproc)}
cc=${CC:-cc}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

# Two builds sharing a cache (the tests and the sanitizer builds) take turns.
exec 9>"$cache/.lock"
flock 9

# Everything off but the parts named: no external libraries, no programs,
# no x86 assembler files (no assembler to install; the compiler's inline
# assembly stays), position-independent code for a shared module. The
# stream probe looks for a missing decoder set-up in the first packets with
# the extract_extradata filter.
config=(--enable-pic --disable-programs --disable-doc --disable-debug --disable-autodetect --disable-everything
  --disable-network --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc --disable-x86asm
  --enable-protocol=file --enable-demuxer=mov,wav --enable-muxer=mp4 --enable-decoder=mpeg4,h264
  --enable-encoder=mpeg4 --enable-parser=h264,mpeg4video --enable-bsf=extract_extradata)
flags_id=$(printf '%s|' "${config[@]}" "$($cc -dumpfullversion -dumpversion | head -1)" | sha256sum | cut -c1-8)

"$here/web/fetch-sources.sh" "$cache" ffmpeg >&2
src=$(compgen -G "$cache/src/ffmpeg-*/.fetched" | head -1 | xargs dirname)
version=$(basename "$src")
built=$cache/lib/$version-$flags_id
if [ ! -e "$built/.built" ]; then
  echo "build-libav: building $version (the video module's libav; once per version)" >&2
  start=$SECONDS
  rm -rf "$built" "$built.build"
  mkdir -p "$built.build"
  log=$built.log
  if ! (cd "$built.build" && "$src/configure" --prefix="$built" --cc="$cc" "${config[@]}" &&
        make -j "$jobs" install) >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "build-libav: failed (whole log: $log); configure with -DHOUNDLINE_SYSTEM_LIBAV=ON to use Debian's libav" >&2
    exit 1
  fi
  rm -rf "$built.build" "$built/share" "$log"
  touch "$built/.built"
  echo "build-libav: $version built in $((SECONDS - start)) s" >&2
fi

# A fresh copy, so the build sees files newer than this script.
rm -rf "$prefix.new"
mkdir -p "$(dirname "$prefix")"
cp -R "$built" "$prefix.new"
rm -rf "$prefix"
mv "$prefix.new" "$prefix"
