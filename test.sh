#!/usr/bin/env bash
# Builds Kestrova and runs every test headless, in one or both of two builds:
#   sanitize   (the default) Debug with AddressSanitizer and UndefinedBehaviorSanitizer, clang, with the fuzz
#              targets, in build/test;
#   optimised  RelWithDebInfo (-O2) without sanitizers or fuzz targets, in build/test-optimised: it runs the code
#              at the speed a player gets, where faults of timing and of optimisation show;
#   both       the two, one after the other.
# Usage: ./test.sh [--build=sanitize|optimised|both] [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"

builds=sanitize
if [ $# -gt 0 ]; then
  case "$1" in
    --build=sanitize|--build=optimised|--build=both) builds=${1#--build=}; shift ;;
    --build=*) echo "usage: $0 [--build=sanitize|optimised|both] [extra ctest arguments]" >&2; exit 2 ;;
  esac
fi

./scripts/install-deps.sh

# Every traced function states where it ends, so its exit line in the log is the line it returns from.
if ! python3 scripts/log-returns.py --check; then
  echo "Plain returns in traced functions: run scripts/log-returns.py to turn them into LOG_RETURN/LOG_EXIT." >&2
  exit 1
fi

# A compiler cache, where one is installed, makes rebuilds of unchanged sources cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Ninja starts fewer processes per source than Make and starts a program's sources before the libraries it links
# are done, which counts on a machine with few cores.
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi

jobs=$(nproc)
werror=OFF
if [ "${CI:-}" = "true" ]; then
  werror=ON
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1

# run_build NAME FOLDER CMAKE-OPTIONS... -- CTEST-ARGUMENTS...: configures, builds and runs the suite with a fresh
# configuration and data home. Called in a test (`|| status=1`), where `set -e` does not hold, so each step checks.
run_build() {
  local name=$1 build=$2
  shift 2
  local options=()
  while [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  shift
  echo "== $name build in $build"
  # A build folder keeps the generator it was first configured with: one from another generator starts afresh.
  if [ ${#generator[@]} -gt 0 ] && [ -f "$build/CMakeCache.txt" ] &&
    ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  cmake -S . -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTROVA_WERROR="$werror" -DKESTROVA_BENCH=OFF "${options[@]}" >/dev/null || return 1
  cmake --build "$build" -j "$jobs" || return 1
  local home
  home=$(mktemp -d)
  local status=0
  (
    export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
    cd "$build"
    # A failed test runs once more before it fails the suite, so that a one-off upset of a loaded machine does
    # not fail the run. A fault that repeats still fails, and the first failure stays in the output.
    ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2 "$@"
  ) || status=$?
  rm -rf "$home"
  return "$status"
}

status=0
if [ "$builds" != optimised ]; then
  run_build sanitize build/test -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON -DKESTROVA_FUZZ=ON -- "$@" || status=1
fi
if [ "$builds" != sanitize ]; then
  run_build optimised build/test-optimised -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_SANITIZE=OFF \
    -DKESTROVA_FUZZ=OFF -- "$@" || status=1
fi
exit "$status"
