#!/usr/bin/env bash
# The README's key lists are what kendo_keys prints from the programs' key maps, word for word.
# Usage: readme_keys_test.sh README.md KENDO_KEYS
set -u
readme=$1
keys=$2
status=0
for program in kendo_scene kendo_plain kendo_poser; do
  table=$("$keys" "$program" markdown) || { echo "kendo_keys failed for $program"; exit 1; }
  # The table must stand in the README as one block, line after line.
  if ! awk -v want="$table" 'BEGIN { n = split(want, w, "\n") }
       { line[NR] = $0 }
       END { for (i = 1; i + n - 1 <= NR; i++) { ok = 1
               for (j = 1; j <= n; j++) if (line[i + j - 1] != w[j]) { ok = 0; break }
               if (ok) exit 0 }
             exit 1 }' "$readme"; then
    echo "README.md's key list for $program differs from what kendo_keys prints:"
    echo "$table"
    status=1
  fi
done
exit $status
