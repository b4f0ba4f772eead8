# Installs the Debian packages the build and the tests need, when they are missing.
# Sourced by run.sh, test.sh and the tools; `ensure_packages pkg...` adds packages to the base set,
# which is what building and running the programs and their tools need (the glTF tool writes its
# JSON with nlohmann-json3-dev).
KENDO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$KENDO_ROOT/tools/progress.sh"
KENDO_PACKAGES=(build-essential cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev
  libgl1-mesa-dri libx11-dev libxtst-dev libpng-dev zlib1g-dev xvfb xauth nlohmann-json3-dev)
# Building the Debian package: dpkg-shlibdeps for its dependencies, file for CPack to find the
# programs among the files.
KENDO_DEB_PACKAGES=(dpkg-dev file)
# The Windows build: the mingw-w64 cross compiler (the posix one, with threads in its C++
# runtime), and dpkg-source and Debian's keyring for freeglut's source (tools/freeglut_windows.sh).
KENDO_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev debian-archive-keyring)
# Its test: wine runs the programs in the tests' Xvfb, where it can, 64-bit x86 Windows programs on
# amd64 machines.
KENDO_WINE_PACKAGES=(wine wine64)
# The tests, besides the base set: GoogleTest, the picture and chart tools, the memory checker, the
# package checks (lintian, desktop-file-validate, man and col), Google Benchmark, since the tests
# run each benchmark once, Blender and Godot 3, which import the glTF assets; the Windows build and
# wine.
KENDO_TEST_PACKAGES=(libgtest-dev imagemagick valgrind libc6-dbg gnuplot-nox "${KENDO_DEB_PACKAGES[@]}"
  lintian desktop-file-utils man-db bsdextrautils libbenchmark-dev blender godot3-server
  "${KENDO_WINDOWS_PACKAGES[@]}")
if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then
  KENDO_TEST_PACKAGES+=("${KENDO_WINE_PACKAGES[@]}")
fi

# private_tmpdir NAME: every temporary file of the script and of what it starts (Chromium's and its
# sound client's among them) goes into a new folder, TMPDIR, removed as the script exits, so that
# /tmp is left as the script found it. A script started by one that has its folder already uses
# that one: a folder in a folder would make Chromium's socket path longer than a socket's name
# may be. A script with an EXIT trap of its own calls remove_private_tmpdir from it.
private_tmpdir() {
  private_tmp=
  if [ -n "${KENDO_TMPDIR:-}" ] && [ "$KENDO_TMPDIR" = "${TMPDIR:-}" ] && [ -d "$TMPDIR" ]; then
    return 0
  fi
  TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/orvante-$1.XXXXXX")
  KENDO_TMPDIR=$TMPDIR private_tmp=$TMPDIR
  export TMPDIR KENDO_TMPDIR
  trap remove_private_tmpdir EXIT
}
remove_private_tmpdir() { [ -z "${private_tmp:-}" ] || rm -rf "$private_tmp"; }

ensure_packages() {
  local missing=() p
  for p in "${KENDO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing Debian packages; please install them first, as root:"
      echo "apt-get install -y ${missing[*]}" | fold -s -w 96 | sed '2,$s/^/    /'
      exit 1
    fi
    root=(sudo)
  fi
  # apt's own output goes to a log; the console gets what apt will really do, found by a
  # simulated install (the packages asked for bring others with them), then a line of progress
  # every 15 s and the time taken.
  local log start mb new upgraded total
  mkdir -p "$KENDO_ROOT/build"
  log=$KENDO_ROOT/build/apt.log
  echo "Installing: ${missing[*]}" >"$log"
  start=$SECONDS
  echo "Installing the Debian packages missing: ${#missing[*]} asked for (log: ${log#"$PWD"/})"
  if run_logged "$log.update" "apt: reading the package lists" -- "${root[@]}" apt-get update -q; then
    cat "$log.update" >>"$log"
    read -r upgraded new < <("${root[@]}" apt-get install -s -q "${missing[@]}" 2>/dev/null |
      sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\1 \2/p')
    total=$((${new:-0} + ${upgraded:-0}))
    mb=$("${root[@]}" apt-get install --print-uris -qq "${missing[@]}" 2>/dev/null |
      awk '{ bytes += $3 } END { printf "%.0f", bytes / 1e6 }')
    echo "  apt: ${new:-?} to install and ${upgraded:-?} to upgrade, ${mb:-?} MB to fetch"
    if run_logged "$log.install" "apt" "$total" -- "${root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q "${missing[@]}"; then
      cat "$log.install" >>"$log"
      rm -f "$log.update" "$log.install"
      echo "  apt: done in $((SECONDS - start)) s"
      return 0
    fi
    cat "$log.install" >>"$log"
  else
    cat "$log.update" >>"$log"
  fi
  rm -f "$log.update" "$log.install"
  echo "apt-get could not install ${missing[*]}; the end of $log:" | fold -s -w 96 >&2
  tail -n 15 "$log" | cut -c1-100 >&2
  exit 1
}

# libFuzzer and the clang sanitizer runtime: clang, then the runtime package of that clang's
# version where the distribution splits it out (Debian 12: libclang-rt-14-dev).
ensure_fuzzer() {
  ensure_packages clang
  local ver rt
  ver=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  rt=libclang-rt-$ver-dev
  if ! apt-cache show "$rt" >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then apt-get update -q >/dev/null || true
    elif command -v sudo >/dev/null 2>&1; then sudo apt-get update -q >/dev/null || true; fi
  fi
  if apt-cache show "$rt" >/dev/null 2>&1; then ensure_packages "$rt"; fi
}

# The web edition: Debian's emscripten with the acorn parser its JavaScript side needs, node, and
# the minifiers of the site's scripts and styles (terser, clean-css).
# `ensure_web chromium npm` adds what the browser tests use. A command already on PATH counts:
# node and npm may come from another packaging than Debian's.
ensure_web() {
  local need=(emscripten node-acorn node-terser node-clean-css) tool
  for tool in node "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    case $tool in
      node) need+=(nodejs) ;;
      *) need+=("$tool") ;;
    esac
  done
  ensure_packages "${need[@]}"
}

# Installs the packages locked in DIR/package-lock.json into TARGET/node_modules with npm (again
# whenever the lock changes), with npm's own output in TARGET/npm.log: the console gets one line
# when it is done, with how many packages and how many MB (and, for a slow download, a line of
# progress every 15 s before it). `npm_packages DIR TARGET WHAT`.
npm_packages() {
  local from=$1 to=$2 what=$3 log count mb start
  if cmp -s "$from/package-lock.json" "$to/package-lock.json" && [ -d "$to/node_modules" ]; then
    return 0
  fi
  mkdir -p "$to"
  log=$to/npm.log
  cp "$from/package.json" "$from/package-lock.json" "$to/"
  count=$(grep -c '"node_modules/' "$from/package-lock.json" || true)
  start=$SECONDS
  if run_logged "$log" "npm, $what" -- bash -c \
    "cd '$to' && npm ci --no-audit --no-fund --no-progress --loglevel=http"; then
    mb=$(du -sk "$to/node_modules" | awk '{ printf($1 < 10240 ? "%.1f" : "%.0f", $1 / 1024) }')
    echo "Installed $what: $count npm packages, $mb MB, in $((SECONDS - start)) s (log: $log)"
    return 0
  fi
  rm -f "$to/package-lock.json" # not installed: the next run tries again
  echo "npm could not install $what; the end of $log:" >&2
  grep -v '^npm http' "$log" | tail -n 15 | cut -c1-100 >&2
  exit 1
}

# The web server's libraries (web/server/package.json), all that ./run.sh web installs.
ensure_server_libraries() {
  npm_packages web/server build-web/server "the web server's libraries"
}

# The web edition's test tools (web/package.json: the browser driver of its tests and benchmark,
# the pages' checkers, the glTF tests' validator and loader) into build-web/node_modules, and the
# server's libraries, which serve every page those tools open.
ensure_browser_driver() {
  ensure_server_libraries
  npm_packages web build-web "the web tests' tools"
}
