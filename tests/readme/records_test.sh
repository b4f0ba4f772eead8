#!/usr/bin/env bash
# The README's facts that the records hold, word for word: each program's key list as kendo_keys
# prints it from the key maps, and the table of the programs and the notes under each key list as
# kendo_about prints them from the programs' records. Usage: records_test.sh README.md KENDO_KEYS
# KENDO_ABOUT
set -u
readme=$1 keys=$2 about=$3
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
exit $status
