#!/usr/bin/env bash
# A digest that no longer matches: the check fails naming the frame in words and gives the two
# commands it speaks of, which work: the frame's calls in words, and the renewed digests, which
# then pass. A colour that no longer matches is named with what is kept and what is drawn. The digests are the program's as it draws now, so that this test speaks only of the
# message, whatever the drawing. Usage: mismatch_test.sh FRAMES_TOOL (kendo_poser's, the shortest)
set -u
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; echo "$out"; exit 1; }

digests=$scratch/drawn
"$tool" --write "$digests" || { echo "FAILED: the digests could not be written"; exit 1; }
# The frame the pose script draws after its fourth key, "j", spoilt.
awk '$1 == "pose" && $2 == 5 { $5 = "0000000000000000" } { print }' "$digests" >"$scratch/spoilt"
out=$("$tool" --check "$scratch/spoilt" 2>&1)
[ $? -eq 1 ] || fail "a spoilt digest did not fail the check"
grep -qF 'kept:  script pose, frame 5 (drawn after key 4, "j")' <<<"$out" ||
  fail "the check does not name the frame that differs"
dump=$(grep -F -- '--dump pose 5 calls.txt' <<<"$out") || fail "no command for the frame's calls"
renew=$(grep -F -- "--write $scratch/spoilt" <<<"$out") || fail "no command to renew the digests"

# A colour changed in the file: the check names its run and call, both colours, and no frame.
awk '$1 == "colours" && $2 == 1 && $3 == 2 { $0 = "colours 1 2 glColor3f(9, 9, 9)" } { print }' \
  "$digests" >"$scratch/recoloured"
out=$("$tool" --check "$scratch/recoloured" 2>&1)
[ $? -eq 1 ] || fail "a changed colour did not fail the check"
grep -q '^Colours 1, call 2 (.* frames set it' <<<"$out" || fail "the check does not name the colour"
grep -qF '  kept:  glColor3f(9, 9, 9)' <<<"$out" || fail "the check does not say the colour kept"
grep -q 'differ: 1 colour calls and 0 frames' <<<"$out" || fail "the colour made frames differ"

(cd "$scratch" && eval "$dump") || fail "the frame's calls could not be written: $dump"
grep -q '^glBegin(GL_LINE_STRIP)$' "$scratch/calls.txt" || fail "the calls are not in words"
! grep -q '0x[0-9a-f]*p' "$scratch/calls.txt" || fail "the calls hold hexadecimal floats"
eval "$renew" || fail "the digests could not be renewed: $renew"
"$tool" --check "$scratch/spoilt" >/dev/null || fail "the renewed digests do not pass"
cmp -s "$scratch/spoilt" "$digests" || fail "the renewed digests are not the program's"
