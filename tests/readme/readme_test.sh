#!/usr/bin/env bash
# Every command of README.md's sh blocks, run as written in the order a reader meets them, so that
# the README cannot drift from what works. ./run.sh runs in the source tree (it enters its own
# folder) without a display; a command that opens a window runs through kendo_snapshot (a private
# Xvfb, the first frame, then "q"); every other command runs in a scratch folder that links to the
# tree's files, with HOME there too, so that ~/.local is a new one. A command runs unless the list
# below names it with the reason it cannot. Usage: readme_test.sh SOURCE BUILD
set -uo pipefail
src=$1 build=$2

# The commands, as the README has them without their comments, that are not run, and why.
declare -A not_run=(
  ["./test.sh"]="it is the suite that runs this test"
  ["apt-get install ./out/orvante_*.deb"]="it installs into this machine's system; tests/package checks the same package unpacked with dpkg -x"
  ["man kendo_scene"]="it reads the page of the installed package; tests/package renders the same page with man -l"
)
# Commands that open a window and wait for keys.
windowed=("~/.local/bin/kendo_scene")

if [ "$(cd "$build" && pwd -P)" != "$(cd "$src/build" 2>/dev/null && pwd -P)" ]; then
  echo "skipped: the README's commands use build/, and this is another build folder"
  exit 77
fi

# One line per command: the README's line number, a tab, the command. Code blocks in another shell
# language would be missed, so they are refused.
commands=$(awk '
  /^```/ { if (inblock) { inblock = 0; next }
           lang = substr($0, 4)
           if (lang ~ /^(bash|shell|console|zsh)$/) { print "BAD\t" NR "\t" lang; next }
           inblock = 1; sh = (lang == "sh"); next }
  inblock && sh && $0 !~ /^[ \t]*(#|$)/ { print NR "\t" $0 }' "$src/README.md")
if grep -q "^BAD" <<<"$commands"; then
  echo "README.md has code blocks marked as another shell than sh:"
  grep "^BAD" <<<"$commands"
  exit 1
fi
[ -n "$commands" ] || { echo "no sh block in README.md"; exit 1; }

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
  echo "FAILED, README.md line $1: $2"
  echo "--- its output:"
  cat "$scratch/output"
  status=1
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
    echo "not run, line $line: $bare -- ${not_run[$bare]}"
    listed=$((listed + 1))
    continue
  fi
  echo "running, line $line: $bare"
  ran=$((ran + 1))
  if [[ " ${windowed[*]} " == *" $bare "* ]]; then
    program=${bare/#\~/$scratch/home}
    (cd "$scratch" && env -u DISPLAY HOME="$scratch/home" \
      "$build/bin/kendo_snapshot" --dir "$scratch" "$program" "" window.png) >"$scratch/output" 2>&1 ||
      failed "$line" "it did not open its window, draw and end with status 0 on q"
  elif [[ $bare == "./run.sh web"* && $bare != "./run.sh web build" ]]; then
    # It serves until stopped: it must print its address, then give the site's pages there.
    read -r _ _ port <<<"$bare"
    address=http://127.0.0.1:${port:-8000}/
    (cd "$src" && exec setsid bash -c "$bare") >"$scratch/output" 2>&1 &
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
  elif [[ $bare == ./run.sh* ]]; then
    (cd "$src" && env -u DISPLAY HOME="$scratch/home" bash -c "$bare") >"$scratch/output" 2>&1 || {
      failed "$line" "status $?"
      continue
    }
    last=$(tail -n 1 "$scratch/output")
    read -r _ what _ <<<"$bare"
    if [ "$what" = package ]; then
      [[ $last == "$src"/out/*.deb && -f $last && $last -nt $marker ]] ||
        failed "$line" "its last line is not the path of a new package: $last"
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
    (cd "$scratch" && env -u DISPLAY HOME="$scratch/home" bash -c "$bare") >"$scratch/output" 2>&1 ||
      failed "$line" "status $?"
    (cd "$scratch" && made_files "$line" "$bare")
  fi
done <<<"$commands"

# A command that left the README is taken off the list.
for bare in "${!not_run[@]}"; do
  grep -qF -- "$bare" <<<"$commands" || { echo "the list names a command the README no longer has: $bare"; status=1; }
done
echo "README commands: $ran run, $listed not run"
exit $status
