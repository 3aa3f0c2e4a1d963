#!/usr/bin/env bash
# Photographs the movie, credits, help, cheat, save, load, name entry and scores screens under a virtual X server:
# runs the flow tests' capture case (which sets its own screens up) and answers the display selection with xdotool.
# Given the play screens' test program instead, it photographs the briefing, hangar, pause and win screens.
# Not run by ctest. Usage: capture-menu-screens.sh FLOW_TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail

program=${1:?flow test program}
out=${2:?output folder}
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export KESTROVA_CAPTURE_FOLDER="$out" XDG_CONFIG_HOME="$config" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0

"$program" --gtest_filter='CaptureScreens.*' >"$out/test.txt" 2>&1 &
pid=$!
sleep "${KESTROVA_START_WAIT:-12}"
# The display selection: run in a window, OK.
xdotool mousemove 538 442 click 1; sleep 1
xdotool mousemove 819 580 click 1
wait "$pid"
