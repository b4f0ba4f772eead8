# Long steps with their output in a log and a line of progress on the console at least every
# 15 s. Sourced by tools/deps.sh, so by every script that installs or builds.

# progress_note LOG [TOTAL]: how far the step writing LOG has come, in a few words: apt's packages
# fetched, unpacked and set up (of TOTAL), make's or CMake's percentage or files compiled, CTest's
# tests done, the inputs a fuzzer has run, or the log's last line (or that it has none yet).
progress_note() {
  local log=$1 total=${2:-} of= n percent last
  [ -n "$total" ] && of=" of $total"
  if grep -q '^Setting up \|^Unpacking \|^Get:[0-9]' "$log" 2>/dev/null; then
    n=$(grep -c '^Setting up ' "$log")
    if [ "$n" -gt 0 ]; then echo "$n$of set up"; return; fi
    n=$(grep -c '^Unpacking ' "$log")
    if [ "$n" -gt 0 ]; then echo "$n$of unpacked"; return; fi
    echo "$(grep -c '^Get:[0-9]' "$log")$of fetched"
    return
  fi
  percent=$(grep -o '^\[ *[0-9]*%\]' "$log" 2>/dev/null | tail -n 1 | tr -dc '0-9')
  if [ -n "$percent" ]; then echo "$percent % built"; return; fi
  n=$(grep -c 'Building CXX object' "$log" 2>/dev/null)
  if [ "${n:-0}" -gt 0 ]; then echo "$n files compiled"; return; fi
  # CTest: " 3/16 Test  #40: NAME ...."
  last=$(grep -o '^ *[0-9]*/[0-9]* Test ' "$log" 2>/dev/null | tail -n 1 | tr -d ' Test')
  if [ -n "$last" ]; then echo "${last%/*} of ${last#*/} tests done"; return; fi
  # libFuzzer: "#RUNS pulse|NEW|REDUCE ... corp: N/SIZE ..."
  n=$(grep -o '^#[0-9]*' "$log" 2>/dev/null | tail -n 1 | tr -d '#')
  if [ -n "$n" ]; then echo "$n inputs run"; return; fi
  last=$(tail -n 1 "$log" 2>/dev/null | tr -d '\r' | tr -s ' \t' ' ')
  [ -n "${last// /}" ] || last="still running, nothing in its log yet"
  echo "${last:0:60}"
}

# run_logged LOG WHAT [TOTAL] -- COMMAND...: runs COMMAND with all its output in LOG and, while it
# runs, prints "  WHAT: NOTE (N s)" every 15 s. Its status is the command's.
run_logged() {
  local log=$1 what=$2 total= pid start said status
  shift 2
  [ "$1" != -- ] && { total=$1; shift; }
  shift
  start=$SECONDS said=$SECONDS
  "$@" >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    if [ $((SECONDS - said)) -ge "${KENDO_PROGRESS_EVERY:-15}" ] && kill -0 "$pid" 2>/dev/null; then
      said=$SECONDS
      echo "  $what: $(progress_note "$log" "$total") ($((SECONDS - start)) s)"
    fi
  done
  status=0
  wait "$pid" || status=$?
  return "$status"
}

# build_failed LOG WHO: a failed build's errors (or its last lines) on standard error, each cut to
# 100 columns, and where the whole of it is.
build_failed() {
  if grep -q 'error' "$1"; then grep 'error' "$1" | head -n 20; else tail -n 20 "$1"; fi | cut -c1-100 >&2
  echo "$2: the build failed; the whole of it is in $1" >&2
}

# heartbeat WHAT: passes its input through, each line cut to 100 columns, and says that WHAT is
# still running when 15 s go by without a line.
heartbeat() {
  local line start=$SECONDS status
  while :; do
    if IFS= read -r -t "${KENDO_PROGRESS_EVERY:-15}" line; then
      printf '%s\n' "${line:0:100}"
    else
      status=$?
      [ "$status" -gt 128 ] || break
      echo "  $1: still running ($((SECONDS - start)) s)"
    fi
  done
  [ -z "$line" ] || printf '%s\n' "${line:0:100}"
}
