#!/usr/bin/env bash
# Builds Kestrova (release), generates the "Kestrova Data" folder when it is missing or older than the
# generator, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

# A compiler cache, where one is installed, makes rebuilds of unchanged sources cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build=build/release
cmake -S . -B "$build" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

bin="$build/bin"
data="$bin/Kestrova Data"
generator="$bin/kestrova-data"
if [ ! -d "$data" ] || [ "$generator" -nt "$data" ]; then
  "$generator" "$data"
  touch "$data"
fi

exec "$bin/kestrova" "$@"
