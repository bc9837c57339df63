#!/usr/bin/env bash
# Fetches the web build's library sources as Debian source packages into
# $CACHE/src/NAME-VERSION, through an apt configuration of our own (its own
# sources list with deb-src lines, its own state and cache folders), so the
# system's sources lists stay as they are. A source already unpacked is kept.
# Usage: fetch-sources.sh CACHE PACKAGE...
set -euo pipefail
cache=$1; shift
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/etc" "$cache/src"

# deb-src lines for the release, with the same mirrors the system uses.
list=$apt_dir/etc/sources.list
if [ ! -s "$list" ]; then
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      awk 'BEGIN{RS="";FS="\n"} {
             t="";u="";s="";c="";k="";
             for(i=1;i<=NF;i++){ split($i,kv,": ");
               if(kv[1]=="Types")t=kv[2]; else if(kv[1]=="URIs")u=kv[2];
               else if(kv[1]=="Suites")s=kv[2]; else if(kv[1]=="Components")c=kv[2];
               else if(kv[1]=="Signed-By")k=kv[2] }
             if(t ~ /deb/ && u ~ /debian/){ n=split(s,ss," ");
               for(j=1;j<=n;j++) printf "deb-src [signed-by=%s] %s %s %s\n",k,u,ss[j],c } }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$f" ] || continue
      grep -E '^deb[[:space:]].*debian' "$f" | sed -E 's/^deb([[:space:]])/deb-src\1/' || true
    done
  } | sort -u > "$list.new"
  if [ ! -s "$list.new" ]; then
    echo "fetch-sources: no Debian mirror found in /etc/apt to add deb-src lines for" >&2
    exit 1
  fi
  mv "$list.new" "$list"
fi

apt_opts=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=/dev/null
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir"
  -o Dir::Cache::archives="$apt_dir/archives" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
if [ ! -e "$apt_dir/lists/updated" ]; then
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/lists/updated"
fi

for pkg in "$@"; do
  if compgen -G "$cache/src/$pkg-*/.fetched" >/dev/null; then continue; fi
  work=$(mktemp -d "$cache/src/.fetch-$pkg.XXXX")
  # Newest first; a version the mirror lists but does not serve (a security
  # update that has moved on) falls back to the next one.
  ok=
  for ver in $(apt-cache "${apt_opts[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$pkg=$ver" >/dev/null 2>"$work.log"); then ok=1; break; fi
    rm -rf "${work:?}"/*
  done
  if [ -z "$ok" ]; then cat "$work.log" >&2; echo "fetch-sources: no version of $pkg could be fetched" >&2; exit 1; fi
  rm -f "$work.log"
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$dir" ] || { echo "fetch-sources: $pkg unpacked nothing" >&2; exit 1; }
  name=$(basename "$dir")
  rm -rf "$cache/src/$pkg-${name##*-}"
  mv "$dir" "$cache/src/$pkg-${name##*-}"
  touch "$cache/src/$pkg-${name##*-}/.fetched"
  rm -rf "$work"
  echo "fetch-sources: $pkg ${name##*-}"
done
