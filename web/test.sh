#!/usr/bin/env bash
# The web edition in headless Chromium: builds the site (web/build.sh) and the native programs
# and snapshot tool the pages are compared with, installs the browser driver, then runs
# web/test/*.test.mjs. The results also go to build-web/web-tests.tap. Last, the manual's pictures
# drawn in a browser are made again and compared byte for byte (tools/make_docs.sh), which the
# docs test cannot do where the browser and emscripten are not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_web chromium npm
private_tmpdir web-test
web/build.sh
cmake --build build -j"$(nproc)" --target kendo_scene kendo_plain kendo_poser kendo_snapshot gl11_frames \
  kendo_textures_all >/dev/null
ensure_browser_driver
node --test --test-reporter=spec --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination=build-web/web-tests.tap \
  web/test/pictures.test.mjs web/test/controls.test.mjs web/test/keys.test.mjs \
  web/test/context.test.mjs web/test/images.test.mjs web/test/failures.test.mjs \
  web/test/layout.test.mjs web/test/keyboard.test.mjs web/test/links.test.mjs \
  web/test/gestures.test.mjs web/test/clip.test.mjs \
  web/test/loading.test.mjs web/test/stage.test.mjs web/test/offline.test.mjs \
  web/test/audits.test.mjs web/test/server.test.mjs

docs=$(mktemp -d)
trap 'rm -rf "$docs"; remove_private_tmpdir' EXIT
browser=$(tools/make_docs.sh --list --browser)
tools/make_docs.sh --out "$docs" $browser >/dev/null
stale=0
for file in $(tools/make_docs.sh --list --files); do
  name=$(basename "$file")
  grep -qx "$name" <<<"$browser" || continue
  cmp -s "$docs/$name" "$file" && continue
  echo "web/test.sh: $file is not what tools/make_docs.sh makes now; if the picture is meant to"
  echo "  change, make it again: tools/make_docs.sh $name"
  stale=1
done
[ $stale = 0 ] && echo "web/test.sh: the pictures drawn in a browser are what make_docs.sh makes"
exit $stale
