#!/usr/bin/env bash
# Builds the web edition's static site into build-web/site/: the three programs compiled with
# emscripten over the GL 1.1 layer (in build-web/), their pages with each program's keys and icon,
# the stage images (those of build/bin, which the native programs read too: a page makes them
# itself when they are the ones kendo_textures writes), each program's glTF asset, written by the
# native tools (built into build/ first: a host tool cannot run inside the cross build; the icons
# are cut from pictures of the native programs, taken in a private Xvfb), and the service worker
# and manifests that let the pages work with no network and install on a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_web
# Debian's emscripten finds its JavaScript parser (node-acorn), and the site build its minifiers,
# through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
jobs=$(nproc)

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target kendo_textures_all kendo_keys kendo_about kendo_gltf \
  kendo_desktop >/dev/null
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-web -j"$jobs" --target kendo_web >/dev/null

# The site carries the pages' GIF encoder, one of the site's own npm packages (gifenc,
# web/server/package.json).
ensure_web npm
ensure_server_libraries
# The new site is made in a folder beside the one being served, then turned in by one rename of
# the link build-web/site: a running server serves the old site or the new one, never half of one.
# The one before stays until the next build, for the answers still being sent from it.
site=build-web/site
new=$(mktemp -d build-web/site.XXXXXX)
chmod 755 "$new"
node web/site.mjs build-web/programs "$new" build/bin build/packaging/icons
before=$(readlink "$site" 2>/dev/null || true)
[ ! -d "$site" ] || [ -L "$site" ] || mv "$site" "$(mktemp -u build-web/site.XXXXXX)" # a folder once
ln -s "${new##*/}" "$new.link"
mv -T "$new.link" "$site"
for old in build-web/site.*; do
  [ "$old" = "$new" ] || [ "${old##*/}" = "$before" ] || rm -rf "$old"
done
echo "web/build.sh: the site is in $site, $(du -sb "$new" | cut -f1) bytes"
