# Sourced by the shell tools that write files: place SRC DEST writes SRC's bytes as DEST whole or
# not at all (copied beside DEST, then renamed over it), and on failure says which file and why
# ("TOOL: cannot write DEST: No space left on device") and returns 1, leaving DEST as it was and
# nothing beside it. TOOL is the calling script's name.
place() {
  local src=$1 dest=$2 dir base ext part err
  dir=$(dirname "$dest") base=$(basename "$dest")
  ext=${base##*.}
  [ "$ext" = "$base" ] && ext="" || ext=.$ext
  if part=$(mktemp --suffix="$ext" "$dir/.${base%"$ext"}-XXXXXX" 2>&1) &&
    err=$({ cat "$src" >"$part" && chmod "$(printf %o $((8#666 & ~8#$(umask))))" "$part" &&
      sync "$part" && mv -f "$part" "$dest"; } 2>&1); then
    return 0
  fi
  [ -f "$part" ] && rm -f "$part"
  err=${err:-$part}
  echo "$(basename "$0"): cannot write $dest: ${err##*: }" >&2
  return 1
}
