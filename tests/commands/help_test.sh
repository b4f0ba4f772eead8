#!/usr/bin/env bash
# Every tool answers --help as tools do: its usage on standard output, the first line "usage: "
# and the tool's name, nothing on standard error, status 0, and nothing else done (no file
# written, no window, no build). The tools are every executable file in the build's bin/ but the
# three programs, whose arguments are GLUT's, and the GoogleTest binaries (*_test), whose --help
# is GoogleTest's; every executable file under tools/; and the README's own commands, run.sh,
# test.sh and bench.sh. A new tool is taken in as it lands.
# Usage: help_test.sh SOURCE BIN PROGRAM...
set -uo pipefail
src=$(cd "$1" && pwd) bin=$(cd "$2" && pwd)
shift 2
programs=" $* "
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/cwd"

tools=()
for f in "$bin"/*; do
  name=$(basename "$f")
  [ -f "$f" ] && [ -x "$f" ] || continue
  [[ $programs == *" $name "* || $name == *_test ]] && continue
  tools+=("$f")
done
while IFS= read -r f; do tools+=("$f"); done < <(find "$src/tools" -type f -perm -u+x | sort)
tools+=("$src/run.sh" "$src/test.sh" "$src/bench.sh")
[ ${#tools[@]} -ge 10 ] || { echo "only ${#tools[@]} tools found in $bin and $src/tools"; exit 1; }

status=0
for tool in "${tools[@]}"; do
  name=$(basename "$tool")
  (cd "$scratch/cwd" && env -u DISPLAY HOME="$scratch" timeout 20 "$tool" --help \
    >"$scratch/out" 2>"$scratch/err" </dev/null)
  code=$?
  first=$(head -n 1 "$scratch/out")
  problem=
  if [ "$code" -ne 0 ]; then problem="status $code"
  elif [ -s "$scratch/err" ]; then problem="it wrote to standard error: $(head -n 1 "$scratch/err")"
  elif [[ $first != "usage: "*"$name"* ]]; then problem="its first line is not \"usage: ...$name...\": $first"
  elif [ -n "$(ls -A "$scratch/cwd")" ]; then problem="it left files: $(ls -A "$scratch/cwd")"
  fi
  if [ -n "$problem" ]; then
    echo "FAILED: $tool --help: $problem"
    status=1
  fi
  rm -rf "${scratch:?}/cwd" && mkdir "$scratch/cwd"
done
echo "${#tools[@]} tools answer --help"
exit $status
