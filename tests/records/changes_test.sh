#!/usr/bin/env bash
# Seven changes a maintainer makes, made on a scratch copy of the source as they would be: each in
# its record (and, for extra lighting in kendo_plain, the few lines of its entry file that take
# luz); then a build of that copy shows that everything that reads the records follows: kendo_gait,
# the glTF animations and the web keypad list a new motion and a faster one, the key lists, the
# lights and the images follow, the icons, the benchmark, the strike GIF and the web pages' canvas
# take the window's new size, the figure's, keys' and frame's tests derive what they expect from
# the changed records, and the checks that must fail (the recorded frames, the README's facts) say
# what renews them.
# Usage: changes_test.sh SOURCE
set -uo pipefail
src=$(cd "$1" && pwd)
scratch=$(mktemp -d)
[ -n "${KENDO_KEEP_SCRATCH:-}" ] || trap 'rm -rf "$scratch"' EXIT
tree=$scratch/src build=$scratch/src/build
status=0
fail() {
  echo "FAILED: $*"
  status=1
}

# The tracked files only: no build folder, no node packages.
mkdir "$tree"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z | xargs -0 cp --parents -t "$tree")
else
  (cd "$src" && find . -path './build*' -prune -o -path ./out -prune -o -name node_modules -prune \
    -o -type f -print0 | xargs -0 cp --parents -t "$tree")
fi

# change FILE WHAT: one edit, the Perl substitutions on standard input run over the whole file,
# each of which must find its text: one that does not is a record that moved, and this test's to
# follow.
change() {
  local file=$tree/$1 checked
  checked=$(sed 's|^\(s/.*\);$|(\1) or die "nothing to change for '"$2"' in '"$1"'\\n";|')
  perl -0pi -e "$checked" "$file" ||
    { echo "FAILED: the change of $2 no longer applies"; exit 1; }
}

# 1. kendo_scene's strike twice as fast: half the presses a cycle, twice the way a press.
change src/motion/motions.h "the strike" <<'EOF'
s/(kSceneStrike = \{"strike", +&kStrikeGait, +)3, +false, 0\.12, /${1}6,   false, 0.24,  /;
EOF
# 2. "l", extra lighting, in kendo_plain: its key, its record's field, its start, and its entry
#    file's global, its start, its frame and the state the keys act on.
change src/shell/key_maps.cpp "l in kendo_plain" <<'EOF'
s/(KeyRow kPlain\[\] = \{\n)/$1    {'l', Action::Light, 0, kNoSlot, "lights", "extra lighting on or off"},\n/;
EOF
change src/shell/programs.h "kendo_plain's extra lighting" <<'EOF'
s/(&kPlainRoom,\n    nullptr,\n)    nullptr,/$1    &kSceneExtraLighting,/;
EOF
change src/state/start.h "kendo_plain's luz" <<'EOF'
s/(kPlainStart = \{[^}]*, 40\.0f, )0\}/$1-1}/;
EOF
change src/shell/kendo_plain.cpp "kendo_plain's luz" <<'EOF'
s/(#include "keys.h"\n)/$1#include "lighting.h"\n/;
s/(int wiref = kPlain.start->wiref;\n)/$1int luz = kPlain.start->luz;\n/;
s/(    startPlaced\(\*kPlain.start\);\n)/$1    startLight(*kPlain.start);\n/;
s/(    beginFrame\(kPlain[^\n]*\n)/$1    setLights(kPlain.lights, kPlain.extra, luz);\n/;
s/(return \{r, cerca, wiref, )0(, placedState\(\)\};)/$1luz$2/;
s/(    r = s.r, cerca = s.cerca, wiref = s.wiref)(;\n)/$1, luz = s.luz$2/;
EOF
# 3. The armour red in all three programs.
change src/figure/styles.cpp "the armour" <<'EOF'
s/each\([^)]*\),( *)\/\/ torso/each(1, 0, 0),$1\/\/ torso/g;
EOF
# 4. The window 640 by 480.
change src/shell/programs.h "the window" <<'EOF'
s/kWindow = \{540, 420,/kWindow = {640, 480,/;
EOF
# 5. "k": a step backwards in kendo_scene, the walk run the other way.
change src/motion/motions.h "the step back" <<'EOF'
my $back = 'inline constexpr Motion kSceneBack = {"back", &kWalkGait, 1.3, false, 0.045, invalido, '
         . 'Direction::Backward};';
s/(inline constexpr Motion kSceneStrike[^\n]*\n)/$1$back\n/;
EOF
change src/shell/key_maps.cpp "the step back" <<'EOF'
my $row = q({'k', Action::Move, 0, kNoSlot, "back", "walk a step back", &kSceneBack},);
s/(\{'j', Action::Move, [^}]*&kSceneStrike\},\n)/$1    $row\n/;
EOF
# 6. The dojo floor's image renamed floor.tga.
change src/stage/CMakeLists.txt "the floor's image" <<'EOF'
s/img3\.tga/floor.tga/;
EOF
# 7. A fifth light in kendo_scene.
change src/stage/scenery.cpp "a fifth light" <<'EOF'
my $lamp = '{4, {0, 2, 0, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.4f, 0.4f, 0.4f, 1}, {0, 0, 0, 1}},';
s/(const Lamp kSceneLamps\[\] = \{\n)/$1    $lamp\n/;
EOF

echo "changes_test: building the changed copy"
cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKENDO_BENCH=ON \
  >"$scratch/configure.log" 2>&1 ||
  { tail -n 20 "$scratch/configure.log"; echo "FAILED: the changed copy does not configure"
    exit 1; }
targets=(kendo_gait kendo_about kendo_keys kendo_gltf kendo_desktop kendo_textures_all
  frames_plain frames_poser figure_parts_test keys_scene_test keys_plain_test frame_scene_test
  textures_test key_maps_test bench_run bench_glut_min kendo_swapstamp kendo_snapshot)
cmake --build "$build" -j"${KENDO_JOBS:-2}" --target "${targets[@]}" >"$scratch/build.log" 2>&1 ||
  { grep -m 20 -E 'error|Error' "$scratch/build.log"; echo "FAILED: the changed copy does not build"
    exit 1; }
bin=$build/bin

# The motions: the faster strike's cycle, the new motion listed with its key, both in the glTF
# animations with their presses and their way.
[ "$("$bin/kendo_gait" kendo_scene strike --cycle)" = 14 ] ||
  fail "kendo_gait: the strike does not take 14 presses at 6 phase units a press"
grep -qx "back k" < <("$bin/kendo_gait" kendo_scene --list) || fail "kendo_gait does not list back"
[ "$("$bin/kendo_gait" kendo_scene back --cycle)" = 62 ] ||
  fail "kendo_gait: the step back does not take the walk's 62 presses, from 80 down"
(cd "$scratch" && "$bin/kendo_gltf" kendo_scene --no-stage -o scene.gltf) ||
  fail "kendo_gltf failed"
if command -v node >/dev/null; then
  clips=$(node -e 'const a = JSON.parse(require("fs").readFileSync(process.argv[1])).animations;
    for (const c of a) console.log(c.name, c.extras.key, c.extras.presses, c.extras.forward);' \
    "$scratch/scene.gltf")
  grep -qx "strike j 14 0.24" <<<"$clips" ||
    fail "the glTF strike is not 14 presses of 0.24: $clips"
  grep -qx "back k 62 -0.045" <<<"$clips" ||
    fail "no glTF animation back, 62 presses of -0.045: $clips"
else
  echo "changes_test: node is not installed; the glTF animations are not read"
fi

# The keys and the lights: "l" and "k" in the key lists, five lights in kendo_scene's words, and
# kendo_plain's frame after "l" switching the extra lamp on.
grep -q '^| `l` | extra lighting on or off |$' < <("$bin/kendo_keys" kendo_plain markdown) ||
  fail "kendo_keys kendo_plain does not list l"
grep -q '^| `k` | walk a step back |$' < <("$bin/kendo_keys" kendo_scene markdown) ||
  fail "kendo_keys kendo_scene does not list k"
grep -q "under five lights" < <("$bin/kendo_about" kendo_scene paragraph) ||
  fail "kendo_about does not count five lights"
(cd "$scratch" && "$bin/frames_plain" --dump idle-keys 4 lit.txt) ||
  fail "frames_plain --dump failed"
grep -qx 'glEnable(GL_LIGHT3)' "$scratch/lit.txt" ||
  fail "kendo_plain's frame after l has no extra lamp"

# The images: the renamed one is what the build writes and the programs read.
grep -qx floor.tga < <("$bin/kendo_textures" --names) || fail "kendo_textures --names has no floor.tga"
[ -f "$bin/floor.tga" ] && [ ! -e "$bin/img3.tga" ] ||
  fail "the build did not write floor.tga in place of img3.tga"

# The window: its size as the tools say it, the programs' icons cut from 640 by 480 pictures,
# the benchmark's window, and the strike GIF at two thirds of it.
[ "$("$bin/kendo_about" --window size)" = "640 480" ] || fail "kendo_about --window size"
shot=$build/packaging/pictures/kendo_scene.png
[ "$(/usr/bin/identify -format '%w %h' "$shot" 2>/dev/null)" = "640 480" ] ||
  fail "the icon's picture $shot is not 640 by 480"
[ -f "$build/packaging/icons/256x256/apps/kendo_scene.png" ] || fail "no icon cut from it"
bench=$("$bin/bench_run" --quick --only=startup --out="$scratch/bench" 2>&1)
grep -qx "window: 640 by 480" <<<"$bench" ||
  fail "bench_run does not measure a 640 by 480 window: $(tail -n 5 <<<"$bench")"
docs=$scratch/docs
if KENDO_BUILD=$build "$tree/tools/make_docs.sh" --out "$docs" strike.gif >/dev/null 2>&1; then
  [ "$(/usr/bin/identify -format '%w %h\n' "$docs/strike.gif" | head -n 1)" = "426 320" ] ||
    fail "the strike GIF is not two thirds of 640 by 480"
else
  fail "make_docs.sh strike.gif failed on the changed copy"
fi

# The web pages, where emscripten and the node packages are here: the canvas takes the window's
# new size, the keypad the new motion's key and word.
if command -v emcc >/dev/null && [ -d "$src/build-web/node_modules" ]; then
  mkdir -p "$tree/build-web"
  cp "$src"/build-web/package*.json "$tree/build-web/"
  cp -al "$src/build-web/node_modules" "$tree/build-web/" 2>/dev/null ||
    cp -r "$src/build-web/node_modules" "$tree/build-web/"
  if (cd "$tree" && web/build.sh) >"$scratch/web.log" 2>&1; then
    page=$tree/build-web/site/kendo_scene.html
    grep -q '<canvas id="canvas" width="640" height="480"' "$page" ||
      fail "kendo_scene's page has no 640 by 480 canvas"
    grep -q 'data-key="k"' "$page" || fail "kendo_scene's keypad has no k"
  else
    tail -n 5 "$scratch/web.log"
    fail "web/build.sh failed on the changed copy"
  fi
else
  echo "changes_test: emscripten or the node packages are not installed; no web pages built"
fi

# The tests that derive what they expect from the records pass on the changed copy.
for t in figure_parts_test keys_scene_test keys_plain_test frame_scene_test textures_test \
  key_maps_test; do
  (cd "$scratch" && "$bin/$t" >"$scratch/$t.log" 2>&1) ||
    { tail -n 20 "$scratch/$t.log"; fail "$t"; }
done

# The checks that must fail say what changed and what renews them: kendo_poser's frames name
# its torso's three colour calls, now red, and the command that renews the digests; the README
# check names the window's record.
out=$("$bin/frames_poser" --check "$tree/tests/frames/kendo_poser.frames")
grep -q "differ: 3 colour calls and" <<<"$out" || fail "kendo_poser's red torso: $out"
grep -qF "drawn: glMaterialfv(GL_FRONT, GL_DIFFUSE, 0.5, 0, 0, 1)" <<<"$out" ||
  fail "the check does not show the red torso: $out"
grep -qF -- "--write $tree/tests/frames/kendo_poser.frames" <<<"$out" ||
  fail "the check does not say how to renew the digests: $out"
readme=$(bash "$tree/tests/readme/records_test.sh" "$tree" "$build" "$bin/kendo_keys" \
  "$bin/kendo_about" "$bin/kendo_gltf" 2>&1)
grep -q "kWindow, src/shell/programs.h" <<<"$readme" ||
  fail "the README check does not name the window's record: $readme"
[ $status = 0 ] && echo "changes_test: the seven changes followed"
exit $status
