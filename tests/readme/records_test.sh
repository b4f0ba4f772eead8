#!/usr/bin/env bash
# The facts of README.md and the manual's pages (docs/*.md) that the records hold, word for word:
# each program's key list as kendo_keys prints it from the key maps, and the table of the programs
# and the notes under each key list as kendo_about prints them from the programs' records, on the
# front page; the key script under each picture, wherever it is shown, as tools/make_docs.sh makes
# it (the strike's from the gait constants); the window's size and title; the rate of a held key
# on every page and in web/pages.json as kendo_gltf gives it; the stage images' names. Usage:
# records_test.sh SOURCE BUILD KENDO_KEYS KENDO_ABOUT KENDO_GLTF
set -u
src=$1 build=$2 keys=$3 about=$4 gltf=$5
readme=$src/README.md pages=$src/web/pages.json
manual=("$readme" "$src"/docs/*.md)
status=0

# Whether the lines of $2 stand in the README as one block, line after line.
has_block() {
  awk -v want="$1" 'BEGIN { n = split(want, w, "\n") }
       { line[NR] = $0 }
       END { for (i = 1; i + n - 1 <= NR; i++) { ok = 1
               for (j = 1; j <= n; j++) if (line[i + j - 1] != w[j]) { ok = 0; break }
               if (ok) exit 0 }
             exit 1 }' "$readme"
}
# Whether the text of $1 is one of the README's paragraphs, its lines joined by blanks.
has_paragraph() {
  awk -v want="$1" 'function done() { if (p == want) found = 1; p = "" }
       /^$/ { done(); next } { p = p == "" ? $0 : p " " $0 }
       END { done(); exit !found }' "$readme"
}
differs() {
  echo "FAILED: README.md does not hold $1 as $2 prints it ($3); put this in its place:"
  echo "$4"
  status=1
}

table=$("$about" --table) || { echo "kendo_about --table failed"; exit 1; }
has_block "$table" ||
  differs "the table of the programs" "kendo_about --table" "the records, src/shell/programs.h" "$table"
for program in kendo_scene kendo_plain kendo_poser; do
  list=$("$keys" "$program" markdown) || { echo "kendo_keys failed for $program"; exit 1; }
  has_block "$list" ||
    differs "the key list of $program" "kendo_keys $program" "the key maps, src/shell/key_maps.cpp" "$list"
  notes=$("$about" "$program" notes markdown) || { echo "kendo_about failed for $program"; exit 1; }
  has_paragraph "$notes" ||
    differs "the notes on $program's keys" "kendo_about $program notes markdown" \
      "its record, src/shell/programs.h" "$notes"
done
# The window every program opens, as the README's paragraph on the programs says it.
window=$("$about" --window) || { echo "kendo_about --window failed"; exit 1; }
awk -v want="open one $window" '/^$/ { if (index(p, want)) found = 1; p = ""; next }
     { p = p == "" ? $0 : p " " $0 } END { exit !(found || index(p, want)) }' "$readme" || {
  echo "FAILED: README.md does not say the programs open one $window"
  echo "  (kWindow, src/shell/programs.h)"
  status=1
}

# Each picture made by keys shows its key script, in backquotes, on the page that shows it.
pictures=$(KENDO_BUILD=$build "$src/tools/make_docs.sh" --list) ||
  { echo "tools/make_docs.sh --list failed"; exit 1; }
files=$(KENDO_BUILD=$build "$src/tools/make_docs.sh" --list --files) ||
  { echo "tools/make_docs.sh --list --files failed"; exit 1; }
while IFS='|' read -r name program script; do
  [ -n "$script" ] || continue
  file=$(grep "/$name\$" <<<"$files")
  shown=$(grep -lE "\]\(([^)]*/)?$name\)" "${manual[@]}")
  [ -n "$shown" ] || { echo "FAILED: no page shows $file"; status=1; continue; }
  grep -qF "\`$script\`" $shown || {
    echo "FAILED: ${shown#"$src"/} does not show the key script of $file ($program) as"
    echo "  tools/make_docs.sh makes it: \`$script\`; put it under the picture, and if the picture"
    echo "  is stale, make it again: tools/make_docs.sh $name"
    status=1
  }
done <<<"$pictures"

# The stage images: each one named on the install page, and every image a page names one of them,
# so that a renamed image is not left under its old name (kendo_textures --names, the list in
# src/stage/CMakeLists.txt).
images=$("$build/bin/kendo_textures" --names) || { echo "kendo_textures --names failed"; exit 1; }
for image in $images; do
  grep -qF "\`$image\`" "$src/docs/install.md" || {
    echo "FAILED: docs/install.md does not name the stage image $image (kendo_textures --names)"
    status=1
  }
done
for file in "${manual[@]}"; do
  for named in $(grep -o '[A-Za-z0-9_-]*\.tga' "$file" | sort -u); do
    grep -qx "$named" <<<"$images" || {
      echo "FAILED: ${file#"$src"/} names $named, which is no stage image now; they are" \
        $images "(kendo_textures --names, src/stage/CMakeLists.txt)"
      status=1
    }
  done
done

# A held key's rate, wherever prose names it, is the one the glTF animations are keyed at; and
# the web pages' longest replay, in seconds of a held key, is linkKeys at that rate.
rate=$("$gltf" --help | grep -o '[0-9.]* presses a second' | grep -o '^[0-9.]*')
[ -n "$rate" ] || { echo "kendo_gltf --help names no rate of presses"; exit 1; }
for file in "${manual[@]}" "$pages"; do
  for said in $(grep -o '[0-9.]* presses a second' "$file" | grep -o '^[0-9.]*'); do
    [ "$said" = "$rate" ] || {
      echo "FAILED: ${file#"$src"/} says $said presses a second; a held key gives $rate"
      echo "  (kPressesPerSecond, tools/gltf/asset.h)"
      status=1
    }
  done
done
link_keys=$(grep -o '"linkKeys": *[0-9]*' "$pages" | grep -o '[0-9]*$')
seconds=$(grep -o '[0-9]* s of a held key' "$pages" | grep -o '^[0-9]*')
[ "$seconds" = "$(awk -v k="$link_keys" -v r="$rate" 'BEGIN { print k / r }')" ] || {
  echo "FAILED: web/pages.json says linkKeys is $seconds s of a held key; $link_keys presses at" \
    "$rate a second take $(awk -v k="$link_keys" -v r="$rate" 'BEGIN { print k / r }') s"
  status=1
}
exit $status
