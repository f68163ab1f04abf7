#!/usr/bin/python3
"""Figures of the real program under Xvfb with Mesa's software renderer, each beside an empty
GLUT frame (clear and swap) measured in the same run, since these machines are shared and
noisy: the ratio is what compares across runs.

Usage (from the build directory, which holds quorvel, data/ and tests/empty_frame_bench):
    frame_rate.py fps [RUNS]      frames per second of a local game with all 32 pieces and
                                  the status lines, no search running, in each world (in a
                                  still world the game rests: the rate is the paced one)
    frame_rate.py startup [RUNS]  time from starting the program to its first frame
    frame_rate.py aigame [LEVEL]  a whole "Simulated Game" with "Move AI Immediately": time
                                  per computer move, and the frame rate while it thinks
Prints figures; never fails on them.
"""
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from quorvel_e2e import Game, XServer, choose_world, entry_point  # noqa: E402

BUILD = os.getcwd()
PROGRAM = os.path.join(BUILD, "quorvel")
EMPTY = os.path.join(BUILD, "tests", "empty_frame_bench")
WORLDS = ["Somewhere in the Alps", "The Team", "Living Room", "The Dark Valey"]


def summary(values, unit=""):
    values = sorted(values)
    med = statistics.median(values)
    q1 = values[len(values) // 4]
    q3 = values[(3 * len(values)) // 4]
    return "median %.1f%s (IQR %.1f-%.1f, range %.1f-%.1f, n=%d)" % (
        med, unit, q1, q3, values[0], values[-1], len(values))


def empty_frame(x, seconds=3):
    out = x.run(EMPTY, str(seconds)).stdout.decode()
    return float(re.search(r"empty frame: ([\d.]+) fps", out).group(1))


def start(x):
    g = Game(PROGRAM, x, BUILD)
    g.wait_for_window()
    g.wait_for(r"Using world")
    g.frames(10)
    return g


def sample_fps(game, seconds=4.0, gap=0.35):
    """The program's own frame rate (measured over 11 frames), read with key f while the
    rate line is shown: every other press turns the line off again and is not counted."""
    values = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        mark = game.mark()
        game.key("f")
        m = game.wait_for(r"([\d.]+) fps\n", since=mark, timeout=10)
        values.append(float(m.group(1)))
        time.sleep(0.05)
        game.key("f")
        time.sleep(gap)
    return values


def show_world(game, k, running_entries):
    mark = choose_world(game, k, running_entries)
    game.wait_for(r"Using world: \"%s\"" % re.escape(WORLDS[k]), since=mark)


def fps(runs):
    per_world = {w: [] for w in WORLDS}
    empties = []
    for _ in range(runs):
        x = XServer()
        try:
            empties.append(empty_frame(x))
            game = start(x)
            try:
                game.click(*entry_point(1, 7))  # Multiplayer Local: 32 pieces, no search
                for k, world in enumerate(WORLDS):
                    show_world(game, k, 10)
                    time.sleep(1.0)
                    per_world[world] += sample_fps(game)
            finally:
                game.stop()
            empties.append(empty_frame(x))
        finally:
            x.stop()
    base = statistics.median(empties)
    print("empty frame (clear and swap): %s" % summary(empties, " fps"))
    for world, values in per_world.items():
        print("%-22s %s; ratio to the empty frame %.3f" % (
            world + ":", summary(values, " fps"), statistics.median(values) / base))


def startup(runs):
    times, empties = [], []
    for _ in range(runs):
        x = XServer()
        try:
            empties.append(empty_frame(x, 2))
            began = time.monotonic()
            game = Game(PROGRAM, x, BUILD)
            try:
                game.wait_for_window()
                # The first frame is on screen once the window shows the menu's panel, which
                # is lighter than the black of a window not drawn yet.
                while game.shot().mean(300, 200, 340, 210) == (0.0, 0.0, 0.0):
                    if time.monotonic() - began > 60:
                        raise RuntimeError("no frame drawn within 60 s:\n" + game.output())
                times.append(time.monotonic() - began)
            finally:
                game.stop()
        finally:
            x.stop()
    print("empty frame (clear and swap): %s" % summary(empties, " fps"))
    print("start to first drawn frame: %s (a screenshot costs about 0.05 s of it)" %
          summary([t * 1000 for t in times], " ms"))


def game_over(game):
    """The centred result line ("... LOST THE GAME!", 20 glyphs) is on screen."""
    span = game.shot().bright_span(229, 251)
    return span is not None and span[1] - span[0] > 250


def aigame(level):
    x = XServer()
    try:
        base = empty_frame(x)
        game = start(x)
        try:
            game.click(*entry_point(5, 7))  # Options
            game.click(*entry_point(1, 4))  # AI Level
            game.click(*entry_point(level - 1, 3))
            game.click(*entry_point(5, 7))
            game.click(*entry_point(2, 4))  # Move AI Immediately
            game.click(*entry_point(0, 2))  # Yes
            mark = game.mark()
            began = time.monotonic()
            game.click(*entry_point(2, 7))  # Simulated Game
            thinking = []
            while not game_over(game) and time.monotonic() - began < 3 * 3600:
                thinking += sample_fps(game, seconds=1.0, gap=1.0)
            out = game.since(mark)
        finally:
            game.stop()
    finally:
        x.stop()
    # Each search ends with its statistics line, in the frame that plays its move.
    ends = [game.arrival(mark + m.start()) for m in re.finditer(r"numberofkillevents", out)]
    moves = [b - a for a, b in zip([began] + ends, ends)]
    print("empty frame (clear and swap): %.1f fps" % base)
    print("level %d, %d computer moves in %.0f s" % (level, len(moves), time.monotonic() - began))
    print("time per computer move: %s" % summary(moves, " s"))
    print("frame rate while the computer thinks: %s; ratio to the empty frame %.3f" % (
        summary(thinking, " fps"), statistics.median(thinking) / base))


if __name__ == "__main__":
    what = sys.argv[1] if len(sys.argv) > 1 else "fps"
    arg = int(sys.argv[2]) if len(sys.argv) > 2 else None
    if what == "fps":
        fps(arg or 3)
    elif what == "startup":
        startup(arg or 7)
    elif what == "aigame":
        aigame(arg or 3)
    else:
        sys.exit(__doc__)
