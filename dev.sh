#!/usr/bin/env bash
# The one entry point for developers and CI:
#   ./dev.sh run     build and start the player; with no display, a short demo on a private
#                    X server that ends with a screenshot
#   ./dev.sh test    build and run every test: plain, under ASan+UBSan, and the engine's
#                    tests under TSan; ends with the line "tests: N passed, N failed"
#   ./dev.sh bench   build and run the benchmarks
# Each first installs the Debian packages of packages.txt that are missing, then uses the
# presets of CMakePresets.json (plain, asan, tsan); the tests run inside tests/session.sh.
set -u -o pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" || exit 1
root=$PWD
session=$root/tests/session.sh
jobs=${JOBS:-$(nproc)}  # JOBS=N: fewer build and test jobs on a shared machine
export DEBIAN_FRONTEND=noninteractive

say() { printf '%s\n' "$*"; }
die() { printf 'dev.sh: %s\n' "$*" >&2; exit 1; }
seconds() { echo $(( ($(date +%s%N) - $1) / 1000000000 ))s; }

# --- packages --------------------------------------------------------------------------

ensurePackages() {
  local wanted missing
  wanted=$(grep -vE '^[[:space:]]*(#|$)' packages.txt) || die "packages.txt is empty"
  # shellcheck disable=SC2086
  missing=$(comm -23 <(printf '%s\n' $wanted | sort -u) \
    <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' $wanted 2>/dev/null |
      awk '$2 == "ii" { print $1 }' | sort -u))
  [ -z "$missing" ] && return 0
  say "Installing missing packages: $(echo $missing)"
  local -a asRoot=()
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || die "missing packages and neither root nor sudo: $(echo $missing)"
    asRoot=(sudo env DEBIAN_FRONTEND=noninteractive)
  fi
  "${asRoot[@]}" apt-get update -q || die "apt-get update failed"
  # shellcheck disable=SC2086
  "${asRoot[@]}" apt-get install -y -q --no-install-recommends $missing </dev/null ||
    die "apt-get install failed"
}

# --- build -----------------------------------------------------------------------------

# The trees are the presets of CMakePresets.json: plain (build/), asan (build-asan/) and
# tsan (build-tsan/), each a configure, build and test preset of that name.
treeOf() {  # PRESET
  case $1 in plain) echo build ;; *) echo "build-$1" ;; esac
}

# build PRESET [TARGETS...]: configures the preset's tree when it has not been, or when the
# presets changed since (the build itself re-runs CMake when a CMakeLists.txt changes),
# then builds incrementally; the build preset keeps going past a failing target so that
# the rest still builds and its tests still run.
build() {
  local preset=$1 tree
  shift
  tree=$(treeOf "$preset")
  if [ ! -f "$tree/build.ninja" ] || [ CMakePresets.json -nt "$tree/CMakeFiles/presets.stamp" ]; then
    cmake --preset "$preset" || return 1
    touch "$tree/CMakeFiles/presets.stamp"
  fi
  local targetArgs=()
  [ $# -gt 0 ] && targetArgs=(--target "$@")
  cmake --build --preset "$preset" "${targetArgs[@]}"
}

# --- test ------------------------------------------------------------------------------

passed=0 failed=0 skipped=0 problems=() skippedNames=()

# Runs inside tests/session.sh: the test preset's whole run (the harness's self-check goes
# first as the setup of the fixture `session`), and adds its counts to the totals. ctest's
# own summary counts a test that could not run (no executable, or a fixture's setup failed)
# as failed and a skipped test as passed; here skipped tests count as neither.
suite() {  # PRESET
  local preset=$1 log summary n f s
  log=$(mktemp)
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  summary=$(awk -v names="$TS_COUNTS.skipped" '
    /tests? failed out of/ { for (i = 1; i <= NF; i++) if ($i == "failed") f = $(i - 2); t = $NF }
    /^Failed test dependencies:/ { blocked++ }
    /^The following tests did not run:/ { skip = 1; next }
    skip && /^[[:space:]]+[0-9]+ - / { s++; print $3 >names; next }
    skip { skip = 0 }
    END { if (t == "") print "none"; else print t - f - s, f + 0, s + 0, blocked + 0 }' "$log")
  rm -f "$log"
  if [ "$summary" = none ]; then
    say "ctest --preset $preset ran no test"
    return 1
  fi
  local blocked
  read -r n f s blocked <<<"$summary"
  [ "$blocked" = 0 ] ||
    say "$blocked tests did not run because a fixture they need did not set up (the harness's self-check is the setup of \`session\`)."
  echo "$n $f $s" >>"$TS_COUNTS"
  [ "$f" = 0 ]
}

# testStage NAME PRESET: runs the preset's tests inside a fresh session and adds its counts.
testStage() {
  local name=$1 preset=$2 t=$(date +%s%N) counts status
  counts=$(mktemp)
  TS_COUNTS=$counts "$session" "$root/dev.sh" __suite "$preset"
  status=$?
  [ $status = 125 ] && problems+=("$name: the test session did not start")
  local n f s stageFailed=0
  while read -r n f s; do
    passed=$((passed + n)) failed=$((failed + f)) skipped=$((skipped + s))
    stageFailed=$((stageFailed + f))
  done <"$counts"
  [ -f "$counts.skipped" ] && mapfile -t -O ${#skippedNames[@]} skippedNames <"$counts.skipped"
  rm -f "$counts" "$counts.skipped"
  # A non-zero status that no failed test explains (no results, a broken run).
  [ $status = 0 ] || [ $status = 125 ] || [ $stageFailed -gt 0 ] ||
    problems+=("$name: exit status $status with no failed test")
  say "== $name: $(seconds "$t")"
}

buildStage() {  # NAME PRESET: returns 1 if the tree could not even be configured
  local name=$1 preset=$2 t=$(date +%s%N)
  say "== $name"
  build "$preset" || problems+=("$name: build failed")
  say "== $name: $(seconds "$t")"
  [ -f "$(treeOf "$preset")/build.ninja" ]
}

testCommand() {
  local t0=$(date +%s%N) t
  t=$t0
  ensurePackages
  say "== packages: $(seconds "$t")"

  # The sanitizers' options and suppression files come with the asan and tsan presets.
  buildStage build plain && testStage "tests" plain
  buildStage build-asan asan && testStage "tests under ASan+UBSan" asan
  buildStage build-tsan tsan && testStage "engine tests under TSan" tsan

  say "== all: $(seconds "$t0")"
  local p
  for p in "${problems[@]}"; do say "problem: $p"; done
  [ "$skipped" = 0 ] ||
    say "skipped: $skipped (counted neither passed nor failed): ${skippedNames[*]}"
  say "tests: $passed passed, $failed failed"
  [ "$failed" = 0 ] && [ ${#problems[@]} = 0 ]
}

# --- run -------------------------------------------------------------------------------

runCommand() {
  ensurePackages
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    build plain corvanta || die "the player did not build"
    [ -x build/corvanta ] || die "build/corvanta was not made"
    exec ./build/corvanta
  fi
  # The demo (tests/e2e/demo) drives the player from outside and says which step did not work.
  build plain corvanta corvanta-demo || die "the player or its demo did not build"
  local f
  for f in build/corvanta build/corvanta-demo; do [ -x "$f" ] || die "$f was not made"; done
  say "No display: showing the player on a private X server instead."
  "$session" "$root/build/corvanta-demo" "$root/build/demo.png"
  local status=$?
  [ $status = 125 ] && die "the private X server, window manager, tray or sound server did not start"
  return $status
}

# --- bench -----------------------------------------------------------------------------

benchCommand() {
  ensurePackages
  build plain || die "the build failed"
  # Every executable bench_* of the build tree (run without arguments), every custom target
  # bench-* (run by building it), and every script bench/*/bench_*.sh (given the build tree).
  local b status=0
  for b in $(find build/bench -type f -name 'bench_*' -perm -u+x | sort); do
    say "== $b"
    "$session" "$root/$b" || status=1
  done
  for b in $(ninja -C build -t targets all | sed -n 's/^\(bench-[^:]*\): phony$/\1/p' | sort); do
    say "== target $b"
    "$session" cmake --build build --target "$b" || status=1
  done
  for b in $(find bench -type f -name 'bench_*.sh' | sort); do
    say "== $b"
    "$session" "$root/$b" "$root/build" || status=1
  done
  return $status
}

case ${1:-} in
  run) runCommand ;;
  test) testCommand ;;
  bench) benchCommand ;;
  __suite) shift; suite "$@" ;;
  *) echo "usage: ./dev.sh run | test | bench" >&2; exit 64 ;;
esac
