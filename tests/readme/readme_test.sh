#!/usr/bin/env bash
# Every command of the sh blocks of README.md and of the manual's pages (docs/*.md, in the order of
# their names), run as written in the order a reader meets them, so that they cannot drift from
# what works. ./run.sh runs in the source tree (it enters its own
# folder) without a display; a command that opens a window runs through kendo_snapshot (a private
# Xvfb, the first frame, then "q"); every other command runs in a scratch folder that links to the
# tree's files, with HOME there too, so that ~/.local is a new one. A command runs unless the list
# below names it with the reason it cannot. Usage: readme_test.sh SOURCE BUILD
set -uo pipefail
src=$1 build=$2

# The commands, as the pages have them without their comments, that are not run, and why.
declare -A not_run=(
  ["./test.sh"]="it is the suite that runs this test"
  ["apt-get install ./out/orvante_*.deb"]="it installs into this machine's system; tests/package checks the same package unpacked with dpkg -x"
  ["man kendo_scene"]="it reads the page of the installed package; tests/package renders the same page with man -l"
  ["cmake --preset release && cmake --build --preset release && ctest --preset release"]="its tests are the suite that runs this test; ./test.sh configures, builds and tests build/ the same way"
)
# Commands that open a window and wait for keys.
windowed=("~/.local/bin/kendo_scene")

if [ "$(cd "$build" && pwd -P)" != "$(cd "$src/build" 2>/dev/null && pwd -P)" ]; then
  echo "skipped: the README's commands use build/, and this is another build folder"
  exit 77
fi

# One line per command: the page and its line number, a tab, the command. Code blocks in another
# shell language would be missed, so they are refused.
pages=(README.md)
for page in "$src"/docs/*.md; do pages+=("docs/$(basename "$page")"); done
commands=$(cd "$src" && awk '
  FNR == 1 { inblock = 0 }
  /^```/ { if (inblock) { inblock = 0; next }
           lang = substr($0, 4)
           if (lang ~ /^(bash|shell|console|zsh)$/) { print "BAD\t" FILENAME " line " FNR "\t" lang; next }
           inblock = 1; sh = (lang == "sh"); next }
  inblock && sh && $0 !~ /^[ \t]*(#|$)/ { print FILENAME " line " FNR "\t" $0 }' "${pages[@]}")
if grep -q "^BAD" <<<"$commands"; then
  echo "code blocks marked as another shell than sh:"
  grep "^BAD" <<<"$commands"
  exit 1
fi
[ -n "$commands" ] || { echo "no sh block in README.md or docs/*.md"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home"
for entry in "$src"/* "$src"/.[!.]*; do
  [ -e "$entry" ] && [ "$(basename "$entry")" != out ] && ln -s "$entry" "$scratch/"
done
marker=$scratch/home/.started
touch "$marker"
status=0 ran=0 listed=0

failed() {
  echo "FAILED, $1: $2"
  echo "--- its output:"
  cat "$scratch/output"
  status=1
}
# on_terminal DIR COMMAND: runs COMMAND in DIR without a display, with HOME in the scratch folder,
# on a terminal of its own (script), as a reader runs it; what it prints goes to $scratch/output
# without colours or carriage returns, and the longest spell in seconds with nothing printed to
# $scratch/quiet. Its status is the command's.
on_terminal() {
  (cd "$1" && env -u DISPLAY HOME="$scratch/home" SHELL=/bin/bash script -qefc "$2" /dev/null) \
    </dev/null 2>&1 | {
    local last=$SECONDS gap=0 line esc=$'\033'
    : >"$scratch/output"
    while IFS= read -r line; do
      [ $((SECONDS - last)) -gt "$gap" ] && gap=$((SECONDS - last))
      last=$SECONDS
      line=${line//$'\r'/}
      printf '%s\n' "$line" | sed "s/$esc\\[[0-9;?]*[A-Za-z]//g" >>"$scratch/output"
    done
    [ $((SECONDS - last)) -gt "$gap" ] && gap=$((SECONDS - last))
    echo "$gap" >"$scratch/quiet"
  }
  return "${PIPESTATUS[0]}"
}
# What a command printed fits a terminal 100 columns wide, and it never went quiet for long: the
# long steps say how far they are at least every 15 s (a minute allows for a loaded machine).
# The paths of this test's folders are measured as a reader's own: /home/user and its checkout.
widest=0 quietest=0
terminal_checks() {
  local wide quiet
  sed "s#$scratch/home#/home/user#g; s#$scratch#/home/user/orvante#g; s#$src#/home/user/orvante#g" \
    "$scratch/output" >"$scratch/as-read"
  wide=$(LC_ALL=C.UTF-8 wc -L <"$scratch/as-read")
  quiet=$(cat "$scratch/quiet" 2>/dev/null || echo 0)
  [ "$wide" -gt "$widest" ] && widest=$wide
  [ "$quiet" -gt "$quietest" ] && quietest=$quiet
  if [ "$wide" -gt 100 ]; then
    failed "$1" "it printed a line $wide columns wide; the widest:"
    awk 'length > 100' "$scratch/as-read" | head -n 3
  fi
  [ "$quiet" -le 60 ] || failed "$1" "it printed nothing for $quiet s"
}
# Every picture, GIF or package a command names is there afterwards, new.
made_files() {
  local word
  for word in $2; do
    case $word in *.png | *.gif | *.deb) ;; *) continue ;; esac
    [[ $word == *'*'* ]] && continue
    [ "$word" -nt "$marker" ] || { failed "$1" "it did not write $word"; return; }
  done
}

while IFS=$'\t' read -r line command; do
  bare=$(sed 's/[[:space:]]*#.*$//; s/[[:space:]]*$//' <<<"$command")
  if [ -n "${not_run[$bare]+set}" ]; then
    echo "not run, $line: $bare -- ${not_run[$bare]}"
    listed=$((listed + 1))
    continue
  fi
  echo "running, $line: $bare"
  ran=$((ran + 1))
  if [[ " ${windowed[*]} " == *" $bare "* ]]; then
    program=${bare/#\~/$scratch/home}
    on_terminal "$scratch" "$build/bin/kendo_snapshot --dir $scratch $program '' window.png" ||
      failed "$line" "it did not open its window, draw and end with status 0 on q"
    terminal_checks "$line"
  elif [[ $bare == "./run.sh web"* && $bare != "./run.sh web build" ]]; then
    # It serves until stopped: it must print its address, then give the site's pages there.
    read -r _ _ port <<<"$bare"
    address=http://127.0.0.1:${port:-8000}/
    rm -f "$scratch/quiet"
    setsid bash -c "$(declare -f on_terminal); scratch=$scratch on_terminal $src '$bare'" &
    server=$!
    served=no
    for _ in $(seq 1 900); do
      kill -0 "$server" 2>/dev/null || break
      if grep -qF "$address" "$scratch/output" &&
        node -e "fetch(process.argv[1] + 'kendo_scene.html').then((r) => process.exit(r.ok ? 0 : 1),
                 () => process.exit(1))" "$address" 2>/dev/null; then
        served=yes
        break
      fi
      sleep 1
    done
    kill -- -"$server" 2>/dev/null
    wait "$server" 2>/dev/null
    [ "$served" = yes ] || failed "$line" "it did not serve the site's pages on $address"
    terminal_checks "$line"
  elif [[ $bare == ./run.sh* ]]; then
    on_terminal "$src" "$bare" || {
      failed "$line" "status $?"
      continue
    }
    terminal_checks "$line"
    last=$(tail -n 1 "$scratch/output")
    read -r _ what _ <<<"$bare"
    if [ "$what" = package ]; then
      [[ $last == "$src"/out/*.deb && -f $last && $last -nt $marker ]] ||
        failed "$line" "its last line is not the path of a new package: $last"
    elif [ "$what" = windows ]; then
      zip=$(sed -n 's/^windows_zip.sh: \(out\/[^,]*\.zip\), .*/\1/p' <<<"$last")
      [[ -n $zip && -f $src/$zip && $src/$zip -nt $marker ]] ||
        failed "$line" "its last line does not name a new zip in out/: $last"
    elif [ "$what" = web ]; then
      for page in index kendo_scene kendo_plain kendo_poser; do
        [ "$src/build-web/site/$page.html" -nt "$marker" ] ||
          failed "$line" "it did not write build-web/site/$page.html"
      done
    else
      # What the program prints before its window opens, here with no display to open.
      program=${what:-kendo_scene}
      banner=$(cd "$build/bin" && env -u DISPLAY "./$program" 2>/dev/null)
      picture=$src/out/$program.png
      before=$(head -n -1 "$scratch/output")
      [[ $last == "kendo_snapshot: saved $picture "* && $picture -nt $marker ]] ||
        failed "$line" "its last line does not name a new $picture"
      [[ -n $banner && $before == *"$banner"* ]] ||
        failed "$line" "it did not show $program's banner before the picture's path"
    fi
  else
    on_terminal "$scratch" "$bare" || failed "$line" "status $?"
    terminal_checks "$line"
    (cd "$scratch" && made_files "$line" "$bare")
  fi
done <<<"$commands"

# A command that left the pages is taken off the list.
for bare in "${!not_run[@]}"; do
  grep -qF -- "$bare" <<<"$commands" || { echo "the list names a command no page has now: $bare"; status=1; }
done
echo "commands of README.md and docs/*.md: $ran run, $listed not run;" \
  "the widest line $widest columns, the longest quiet spell $quietest s"
exit $status
