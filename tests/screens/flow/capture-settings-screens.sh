#!/usr/bin/env bash
# Runs the real program on a virtual X server and captures the pilots, control set, preferences and audio
# screens as PNG pictures for looking at by eye, driving them with real X input (xdotool). Not run by ctest.
# Usage: capture-settings-screens.sh PROGRAM DATA_FOLDER OUTPUT_FOLDER
set -euo pipefail

program=${1:?program}
data=${2:?data folder}
out=${3:?output folder}
mkdir -p "$out/logs"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

config=$(mktemp -d)
pid=
trap 'rm -rf "$config"' EXIT
export KESTROVA_DATA="$data" XDG_CONFIG_HOME="$config" KESTROVA_LOG_FOLDER="$out/logs"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

shot() { import -window root "$out/$1.png"; }
# Press and release are held apart long enough to land in different frames on a loaded machine.
click() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.8; xdotool mouseup 1
  sleep "${3:-2.5}"
}
key() { xdotool keydown "$1"; sleep 0.5; xdotool keyup "$1"; }
# The dialog space is 800 x 600 centred on the 1024 x 768 display: (112, 84) is its top left corner.
at() { echo $(($1 + 112)) $(($2 + 84)); }
# The main screen's panels sit 76 pixels lower, below the logo and the emblem.
menu() { at "$1" $(($2 + 76)); }
cancel() { click $(at 500 564) 5; }
okay() { click $(at 680 564) 5; }
game_panel() { sleep 3; click $(menu 140 320) 4; }
settings_panel() { game_panel; click $(menu 370 420) 3; }

# Each screen is captured in a run of its own, entered from a freshly started main screen.
start() {
  "$program" 2>>"$out/stderr.txt" &
  pid=$!
  sleep "${KESTROVA_START_WAIT:-8}"
  # The display selection: run in a window, OK.
  click 538 442 1
  click 819 580 6
  xdotool search --name Kestrova windowfocus || true
  sleep 2
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Preferences: Diabolical, Light graphics, Desperate background, Reasonable textures under the pointer.
start
settings_panel
click $(menu 600 270) 6
click $(at 80 132); click $(at 266 342); click $(at 452 412); click $(at 638 272); click $(at 60 519) 1
shot preferences
xdotool mousemove $(at 650 237); sleep 1
shot preferences-explanation
stop

# Audio: effects 70 %, music off.
start
settings_panel
click $(menu 600 320) 6
click $(at 80 216); click $(at 638 412) 1
shot audio
stop

# Pilots: a new pilot named by typing.
start
game_panel
click $(menu 370 270) 6
shot pilots
click $(at 615 418) 0.5
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace; xdotool type --delay 80 "Mira Kovac"; sleep 0.5
click $(at 540 466) 1.5
shot pilots-created
stop

# Keyboard sets and the editor: a row waiting for its key, the key it captured, and a key another row uses.
start
settings_panel
click $(menu 600 370) 6
shot keyboard-sets
click $(at 682 110) 10
# Fire tertiary weapon waiting for its key (a row waits 5 s at most). Then fire primary weapon takes q, and fire
# tertiary weapon the same q, which fire primary keeps as well. The key follows its click at once: taking a
# picture of the screen in between queues an event ahead of the key, and the row then lets the key pass.
click $(at 535 385) 0.5
shot keyboard-edit
sleep 6
click $(at 535 325) 0.3
key q; sleep 1.5
shot keyboard-edit-captured
click $(at 535 385) 0.3
key q; sleep 1.5
shot keyboard-edit-key-in-use
stop

# Device sets and their editor.
start
settings_panel
click $(menu 600 420) 6
shot device-sets
click $(at 682 110) 6
shot device-edit
stop
