#!/usr/bin/env bash
# Runs the real program on a virtual X server, drives it with real X input (xdotool) through the scenario
# selection, the loading screen and the level selection, and captures each screen as a PNG picture for looking at
# by eye. Not run by ctest: the timings are a person's, not a test's.
# Usage: capture-screens.sh PROGRAM DATA_FOLDER OUTPUT_FOLDER
set -euo pipefail

program=${1:?program}
data=${2:?data folder}
out=${3:?output folder}
mkdir -p "$out/logs"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export KESTROVA_DATA="$data" XDG_CONFIG_HOME="$config" KESTROVA_LOG_FOLDER="$out/logs"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

shot() { import -window root "$out/$1.png"; }
click() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool click 1
  sleep "${3:-1.5}"
}
# The dialog space is 800 x 600 centred on the 1024 x 768 display: (112, 84) is its top left corner.
at() { echo $(($1 + 112)) $(($2 + 84)); }

"$program" 2>"$out/stderr.txt" &
pid=$!
sleep "${KESTROVA_START_WAIT:-8}"

# The display selection: run in a window (a full-screen window is given no focus without a window manager), OK.
shot display-selection
click 538 442 1
click 819 580 6
xdotool search --name Kestrova windowfocus || true
sleep 2
shot main

# Game panel, Scenarios: the scenario selection.
click $(at 140 394)
click $(at 370 444) 2.5
shot scenario-selection
# The test scenario's row chooses it and returns to the main screen.
click $(at 400 123) 2.5

# Play with Ctrl held: the game types; Campaign leads through the loading screen to the level selection.
xdotool mousemove $(at 140 344); sleep 0.3
xdotool keydown ctrl; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; xdotool keyup ctrl
sleep 1.5
shot game-types
xdotool mousemove $(at 370 344); sleep 0.3; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
for i in $(seq -w 1 20); do import -window root "$out/loading-$i.png"; done
sleep 2
shot level-selection

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -a -h "The loading screen drew" "$out"/logs/* | sed 's/.*: //' || true
