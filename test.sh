#!/usr/bin/env bash
# Builds Kestrova with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets) and runs
# every test headless. Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"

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

jobs=$(nproc)
build=build/test
werror=OFF
if [ "${CI:-}" = "true" ]; then
  werror=ON
fi

cmake -S . -B "$build" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTROVA_SANITIZE=ON -DKESTROVA_FUZZ=ON -DKESTROVA_WERROR="$werror" -DKESTROVA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
tmp_home=$(mktemp -d)
trap 'rm -rf "$tmp_home"' EXIT
export XDG_CONFIG_HOME="$tmp_home/config" XDG_DATA_HOME="$tmp_home/data"

cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
