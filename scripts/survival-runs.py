#!/usr/bin/env python3
"""Headless survival games on random input, and what became of every plane lost in them.

Each run plays one demo level as a survival game through the play hooks (KESTROVA_PLAY=FILE:LEVEL:survival, a seed,
fixed steps, a random input script) and reads its state log, a line a second. A plane is lost where the controlled
plane's ladder slot changes (its successor took over) or where the log ends with it lost. A successor counts as
flying once, within 20 s of taking over, it is not lost and has moved 200 units from where it first showed. A run
has stalled when the controlled plane stays lost for 30 s or more of play while the game goes on, or ends the run
lost without the game being over. A plane lost as the carrier sinks is not followed by another: the game is
over. Runs draw one frame per ten steps.

Usage: scripts/survival-runs.py [--build DIR] [--levels 1,2,3] [--seeds N] [--seconds S] [--jobs J]
The build folder needs bin/kestrova and its generated "tests/Kestrova Data" (run its generated_data test once).
"""
import argparse
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile

PLAY_MODE = 4
STALL_SECONDS = 30
FLYING_WITHIN = 20
FLYING_DISTANCE = 200.0


def fields(line):
    values = {}
    for part in line.split():
        if "=" in part:
            key, value = part.split("=", 1)
            values[key] = value
    return values


def run(build, level, seed, seconds, work):
    name = f"level{level}-seed{seed}"
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "config"), exist_ok=True)
    script = os.path.join(folder, "input.txt")
    with open(script, "w") as out:
        out.write(f"random {seed}\n")
    log = os.path.join(folder, "state.log")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update({
        "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy",
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "KESTROVA_DATA": os.path.join(build, "tests", "Kestrova Data"),
        "KESTROVA_PLAY": f"Kestrova Demo.kstv:{level}:survival",
        # Ten steps a drawn frame: the pictures are most of a run's time and nobody looks at them. One
        # renderer thread a run, as the runs fill the cores.
        "LP_NUM_THREADS": "1",
        "KESTROVA_PLAY_SECONDS": str(seconds), "KESTROVA_FIXED_STEP": "10", "KESTROVA_SEED": str(seed),
        "KESTROVA_INPUT_SCRIPT": script, "KESTROVA_STATE_LOG": log,
    })
    result = subprocess.run([os.path.join(build, "bin", "kestrova")], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    lines = []
    if os.path.exists(log):
        with open(log) as text:
            lines = [fields(line) for line in text if line.startswith("step=")]
    return analyse(level, seed, result.returncode, lines)


def analyse(level, seed, status, lines):
    report = {"level": level, "seed": seed, "status": status, "losses": 0, "flying": 0, "stalled": False,
              "end": "no log", "seconds": len(lines)}
    if not lines:
        return report
    lostSince = None
    for index, line in enumerate(lines):
        if index > 0 and line["plane"] != lines[index - 1]["plane"]:
            report["losses"] += 1
            x0, y0 = float(line["x"]), float(line["y"])
            for later in lines[index:index + FLYING_WITHIN + 1]:
                moved = math.hypot(float(later["x"]) - x0, float(later["y"]) - y0)
                if later["lost"] == "0" and moved >= FLYING_DISTANCE:
                    report["flying"] += 1
                    break
        inPlay = int(line["mode"]) == PLAY_MODE
        if line["lost"] == "1" and inPlay:
            lostSince = index if lostSince is None else lostSince
            if index - lostSince >= STALL_SECONDS:
                report["stalled"] = True
        else:
            lostSince = None
    last = lines[-1]
    if last["lost"] == "1":
        report["losses"] += 1
    # The last line comes as the program ends: a game over has left play for a menu, the time limit has not.
    if int(last["stage"]) == 41:
        report["end"] = "level end"
    elif int(last["mode"]) != PLAY_MODE:
        # With planes still waiting, only the carrier's loss ends a survival game.
        lastPlane = last["lost"] == "1" and int(last["planes"]) == 0
        report["end"] = "last plane lost" if lastPlane else "carrier lost"
    else:
        report["end"] = "time"
        if last["lost"] == "1":
            report["stalled"] = True
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/test-optimised")
    parser.add_argument("--levels", default="1,2,3")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--seconds", type=int, default=900)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    levels = [int(level) for level in options.levels.split(",")]
    with tempfile.TemporaryDirectory(prefix="survival-runs-") as work:
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            jobs = [pool.submit(run, build, level, seed, options.seconds, work)
                    for level in levels for seed in range(1, options.seeds + 1)]
            reports = [job.result() for job in jobs]
    print("level seed status seconds losses flying stalled end")
    for r in reports:
        print(f"{r['level']} {r['seed']} {r['status']} {r['seconds']} {r['losses']} {r['flying']} "
              f"{'yes' if r['stalled'] else 'no'} {r['end']}")
    print()
    ends = ["last plane lost", "carrier lost", "level end", "time"]
    print("level runs losses followed-by-a-flying-plane stalled | runs ended by: " + ", ".join(ends))
    for level in levels + [None]:
        mine = [r for r in reports if level is None or r["level"] == level]
        counts = " ".join(str(sum(1 for r in mine if r["end"] == end)) for end in ends)
        print(f"{'all' if level is None else level} {len(mine)} {sum(r['losses'] for r in mine)} "
              f"{sum(r['flying'] for r in mine)} {sum(1 for r in mine if r['stalled'])} | {counts}")
    return 1 if any(r["stalled"] or r["status"] != 0 for r in reports) else 0


if __name__ == "__main__":
    sys.exit(main())
