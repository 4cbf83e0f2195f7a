#!/usr/bin/env bash
# Fetches the Galmuri pixel fonts (SIL Open Font License 1.1) from the npm registry:
# the package galmuri, exactly version 2.40.3, its tarball checked against the
# integrity the registry gives for it (and that integrity against the one recorded
# here), unpacked into the cache folder the build reads it from:
#   ${HAN_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/hanbitmap}/galmuri-2.40.3/package
# Nothing is done when it is there already.
set -euo pipefail

version=2.40.3
integrity='sha512-eXflXih1AWy2J+jWeT5sGVj4PUCb1bMK7lnwKDKMzEd3lx+F6myuxqp6c0eZlD7EMXOicUYaM+FH7DAoQ7mWbw=='
cache=${HAN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/hanbitmap}
dir=$cache/galmuri-$version
files=(package/dist/Galmuri14.bdf package/dist/Galmuri11.bdf package/dist/LICENSE.txt package/ofl.md)

if [ -f "$dir/package/dist/Galmuri14.bdf" ] && [ -f "$dir/package/dist/Galmuri11.bdf" ]; then
  exit 0
fi
mkdir -p "$cache"
cd "$cache"
registry=$(npm view "galmuri@$version" dist.integrity)
if [ "$registry" != "$integrity" ]; then
  echo "fetch_galmuri: the registry gives galmuri@$version the integrity $registry, not $integrity" >&2
  exit 1
fi
tarball=$(npm pack "galmuri@$version" --silent)
got="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
if [ "$got" != "$integrity" ]; then
  echo "fetch_galmuri: $cache/$tarball does not match the registry's integrity" >&2
  rm -f "$tarball"
  exit 1
fi
rm -rf "$dir.tmp"
mkdir -p "$dir.tmp"
tar xzf "$tarball" -C "$dir.tmp" "${files[@]}"
rm -rf "$dir"
mv "$dir.tmp" "$dir"
echo "fetch_galmuri: galmuri@$version in $dir"
