#!/usr/bin/env bash
# Builds a backend module's library from Debian's own source package, with
# only what the game uses, as static archives for the module to link:
#   libav    the game reads MP4 files (MPEG-4 part 2 and H.264 video; a WAV
#            file is at least known as a container without video) and
#            writes MPEG-4 part 2 clips.
#   libcurl  HTTP, HTTPS (over the system's OpenSSL) and file addresses.
# Debian's shared builds bring every codec, protocol and authentication
# library they are built with: tens of megabytes of mappings and
# relocations in a process that plays one clip and fetches a few files.
# The sources and each build (one per source version and flag set) are kept
# in CACHE, so a second run only copies and build folders can share one.
# The result goes to PREFIX (include/ and lib/).
# Usage: build-module-lib.sh libav|libcurl CACHE PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lib=$1
cache=$2
prefix=$3
jobs=${JOBS:-$(nproc)}
cc=${CC:-cc}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

case $lib in
  libav)
    package=ffmpeg
    # Everything off but the parts named: no external libraries, no
    # programs, no x86 assembler files (no assembler to install; the
    # compiler's inline assembly stays), position-independent code for a
    # shared module. The stream probe looks for a missing decoder set-up in
    # the first packets with the extract_extradata filter.
    config=(--cc="$cc" --enable-pic --disable-programs --disable-doc --disable-debug --disable-autodetect --disable-everything
      --disable-network --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc
      --disable-x86asm --enable-protocol=file --enable-demuxer=mov,wav --enable-muxer=mp4
      --enable-decoder=mpeg4,h264 --enable-encoder=mpeg4 --enable-parser=h264,mpeg4video
      --enable-bsf=extract_extradata)
    ;;
  libcurl)
    package=curl
    # The system's certificate store, named rather than looked for: this
    # machine may not have it yet when the library is built.
    config=(--disable-shared --enable-static --with-pic --with-openssl --with-zlib --without-brotli --without-zstd
      --without-libidn2 --without-libpsl --without-nghttp2 --without-libssh2 --without-librtmp --without-gssapi
      --without-libgsasl --disable-ldap --disable-ldaps --disable-rtsp --disable-dict --disable-telnet
      --disable-tftp --disable-pop3 --disable-imap --disable-smb --disable-smtp --disable-gopher --disable-mqtt
      --disable-manual --disable-docs --enable-threaded-resolver
      --with-ca-bundle=/etc/ssl/certs/ca-certificates.crt --with-ca-path=/etc/ssl/certs)
    ;;
  *)
    echo "build-module-lib: unknown library $lib" >&2
    exit 2
    ;;
esac
flags_id=$(printf '%s|' "${config[@]}" "$($cc -dumpfullversion -dumpversion | head -1)" | sha256sum | cut -c1-8)

# Builds sharing a cache (the two libraries of one build, the tests' and
# the sanitizers' builds) fetch in turns, and build each library in turns.
exec 9>"$cache/.lock-fetch"
flock 9
"$here/web/fetch-sources.sh" "$cache" "$package" >&2
exec 9>&-
exec 9>"$cache/.lock-$lib"
flock 9
src=$(compgen -G "$cache/src/$package-*/.fetched" | head -1 | xargs dirname)
version=$(basename "$src")
built=$cache/lib/$version-$flags_id
if [ ! -e "$built/.built" ]; then
  echo "build-module-lib: building $version (once per version)" >&2
  start=$SECONDS
  rm -rf "$built" "$built.build"
  mkdir -p "$built.build"
  log=$built.log
  if ! (cd "$built.build" && CC=$cc "$src/configure" --prefix="$built" "${config[@]}" &&
        make -j "$jobs" && make install) >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "build-module-lib: $lib failed (whole log: $log); configure with -DHOUNDLINE_SYSTEM_LIBS=ON to use Debian's" >&2
    exit 1
  fi
  rm -rf "$built.build" "$built/share" "$built/bin" "$log"
  touch "$built/.built"
  echo "build-module-lib: $version built in $((SECONDS - start)) s" >&2
fi

# A fresh copy, so the build sees files newer than this script.
rm -rf "$prefix.new"
mkdir -p "$(dirname "$prefix")"
cp -R "$built" "$prefix.new"
rm -rf "$prefix"
mv "$prefix.new" "$prefix"
